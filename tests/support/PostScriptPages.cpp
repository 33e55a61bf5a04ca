/*
 * Parses PostScript text in one pass, with the latest %%Page: line deciding which page receives
 * what follows. Lines before the first page can set only the title. Features are stored as whole
 * "keyword value" strings, which the lookup splits later.
 */
#include "PostScriptPages.h"

#include <sstream>

namespace TestSupport {
namespace {

bool startsWith(const std::string& line, const char* prefix) {
    return line.rfind(prefix, 0) == 0;
}

} // namespace

std::string PostScriptPage::feature(const std::string& keyword) const {
    for (const std::string& f : features) {
        // The added space stops a keyword from matching a longer one that begins with it; the
        // first match wins.
        if (startsWith(f, (keyword + " ").c_str())) {
            return f.substr(keyword.size() + 1);
        }
    }
    return "";
}

PostScriptDocument parsePostScript(const std::string& text) {
    PostScriptDocument doc;
    std::istringstream in(text);
    std::string line;
    PostScriptPage* page = nullptr;
    while (std::getline(in, line)) {
        // getline leaves the carriage return of CRLF endings in place, and it would end up in
        // titles and feature values.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (startsWith(line, "%%Title: ") && page == nullptr) {
            doc.title = line.substr(9);
        } else if (startsWith(line, "%%Page: ")) {
            doc.pages.emplace_back();
            // Taken anew for each page, because growing the vector may move the earlier elements.
            page = &doc.pages.back();
        } else if (page == nullptr) {
            continue;
        } else if (startsWith(line, "%%IncludeFeature: ")) {
            page->features.push_back(line.substr(18));
        } else if (startsWith(line, "%%BeginFeature: ")) {
            page->features.push_back(line.substr(16));
        } else if (startsWith(line, "%%PageBoundingBox: ")) {
            std::istringstream box(line.substr(19));
            box >> page->bbox[0] >> page->bbox[1] >> page->bbox[2] >> page->bbox[3];
            // A box that is not four numbers, such as "(atend)", clears the flag even if an
            // earlier line had set it.
            page->hasBbox = !box.fail();
        } else if (line.find(" cairo_set_page_size") != std::string::npos) {
            std::istringstream size(line);
            // Operands come before the operator: "595 842 cairo_set_page_size" gives 595 and 842.
            size >> page->mediaWidth >> page->mediaHeight;
        }
    }
    return doc;
}

} // namespace TestSupport
