#include "PdfWriter.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <regex>

namespace Samples {

int PdfWriter::reserve() {
    return next++;
}

int PdfWriter::object(const std::string& body, int id) {
    if (id == 0) {
        id = reserve();
    }
    objects.push_back({id, body});
    return id;
}

int PdfWriter::stream(const std::string& dict, const std::string& data, int id) {
    return object("<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" +
                      data + "\nendstream",
                  id);
}

std::string PdfWriter::finish(int rootId) const {
    std::string out = "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n";
    std::map<int, std::size_t> offsets;
    for (const Entry& e : objects) {
        offsets[e.id] = out.size();
        out += std::to_string(e.id) + " 0 obj\n" + e.text + "\nendobj\n";
    }
    const std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(next) + "\n0000000000 65535 f \n";
    char line[32];
    for (int id = 1; id < next; ++id) {
        auto it = offsets.find(id);
        std::snprintf(line, sizeof line, "%010zu %05d %c \n", it == offsets.end() ? 0 : it->second,
                      it == offsets.end() ? 65535 : 0, it == offsets.end() ? 'f' : 'n');
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(next) + " /Root " + std::to_string(rootId) +
           " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
}

std::string appendPage(const std::string& pdf, const std::vector<std::string>& pageObjects) {
    std::smatch m;
    // The last startxref and trailer.
    const std::size_t sx = pdf.rfind("startxref");
    const std::size_t tr = pdf.rfind("trailer");
    if (sx == std::string::npos || tr == std::string::npos || pageObjects.empty()) {
        return {};
    }
    const long previous = std::strtol(pdf.c_str() + sx + 9, nullptr, 10);
    const std::string trailer = pdf.substr(tr, sx - tr);
    std::regex sizeRe(R"(/Size\s+(\d+))");
    std::regex rootRe(R"(/Root\s+(\d+)\s+0\s+R)");
    if (!std::regex_search(trailer, m, sizeRe)) {
        return {};
    }
    const int size = std::stoi(m[1]);
    if (!std::regex_search(trailer, m, rootRe)) {
        return {};
    }
    const int root = std::stoi(m[1]);
    // The catalog names the page tree; find the last version of each object.
    auto body = [&](int id) -> std::string {
        const std::regex objRe("(^|\\n)" + std::to_string(id) + R"(\s+0\s+obj\b)");
        std::string found;
        for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), objRe);
             it != std::sregex_iterator(); ++it) {
            const std::size_t start = static_cast<std::size_t>(it->position() + it->length());
            const std::size_t end = pdf.find("endobj", start);
            if (end != std::string::npos) {
                found = pdf.substr(start, end - start);
            }
        }
        return found;
    };
    const std::string catalog = body(root);
    std::regex pagesRe(R"(/Pages\s+(\d+)\s+0\s+R)");
    if (!std::regex_search(catalog, m, pagesRe)) {
        return {};
    }
    const int pages = std::stoi(m[1]);
    const std::string tree = body(pages);
    std::regex kidsRe(R"(/Kids\s*\[([^\]]*)\])");
    std::regex countRe(R"(/Count\s+(\d+))");
    std::smatch kids;
    std::smatch count;
    if (!std::regex_search(tree, kids, kidsRe) || !std::regex_search(tree, count, countRe)) {
        return {};
    }

    std::string out = pdf;
    if (!out.empty() && out.back() != '\n') {
        out += '\n';
    }
    std::map<int, std::size_t> offsets;
    const int first = size;
    const int n = static_cast<int>(pageObjects.size());
    for (int i = 0; i < n; ++i) {
        std::string text = pageObjects[static_cast<std::size_t>(i)];
        auto replace = [&text](const std::string& key, const std::string& value) {
            for (std::size_t at = text.find(key); at != std::string::npos;
                 at = text.find(key, at + value.size())) {
                text.replace(at, key.size(), value);
            }
        };
        replace("{PARENT}", std::to_string(pages) + " 0 R");
        for (int k = n - 1; k >= 1; --k) {
            replace("{" + std::to_string(k) + "}", std::to_string(first + k));
        }
        offsets[first + i] = out.size();
        out += std::to_string(first + i) + " 0 obj\n" + text + "\nendobj\n";
    }
    offsets[pages] = out.size();
    out += std::to_string(pages) + " 0 obj\n<< /Type /Pages /Kids [" + std::string(kids[1]) + " " +
           std::to_string(first) + " 0 R ] /Count " + std::to_string(std::stoi(count[1]) + 1) +
           " >>\nendobj\n";
    const std::size_t xref = out.size();
    out += "xref\n";
    char line[32];
    for (const auto& [id, offset] : offsets) {
        out += std::to_string(id) + " 1\n";
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(first + n) + " /Root " + std::to_string(root) +
           " 0 R /Prev " + std::to_string(previous) + " >>\nstartxref\n" + std::to_string(xref) +
           "\n%%EOF\n";
    return out;
}

} // namespace Samples
