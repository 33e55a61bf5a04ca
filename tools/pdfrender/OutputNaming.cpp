/*
 * Builds output names from the options: outputRoot picks a root, and pageFileName and
 * documentFileName add to it. A root of "-" is returned untouched by both, before a page field is
 * looked for or an extension is added.
 */
#include "OutputNaming.h"

#include <cctype>
#include <cstdio>

namespace PdfRender {

namespace {

// The position and width of "%d" or "%0Nd" in text, or npos.
std::size_t findPageField(const std::string& text, std::size_t& fieldLength, int& width) {
    // The bound leaves a character after the percent sign, so a trailing "%" is no field. "%3d" is
    // none either, since a width counts only after a zero.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '%') {
            continue;
        }
        std::size_t j = i + 1;
        int w = 0;
        if (j < text.size() && text[j] == '0') {
            ++j;
            // Stopping at 100 keeps w from overflowing: "%0100d" still matches, but "%01000d" has
            // a digit left where the d must be and is plain text.
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])) != 0 &&
                   w < 100) {
                w = w * 10 + (text[j] - '0');
                ++j;
            }
        }
        if (j < text.size() && text[j] == 'd') {
            fieldLength = j + 1 - i;
            width = w;
            return i;
        }
    }
    return std::string::npos;
}

std::string padded(int page, int width) {
    std::string digits = std::to_string(page);
    while (static_cast<int>(digits.size()) < width) {
        digits.insert(digits.begin(), '0');
    }
    return digits;
}

} // namespace

std::string outputRoot(const RenderOptions& options) {
    if (!options.outputRoot.empty()) {
        return options.outputRoot;
    }
    std::string name = options.input;
    const std::size_t slash = name.find_last_of('/');
    if (slash != std::string::npos) {
        name = name.substr(slash + 1);
    }
    // A name that is just ".pdf" stays whole, as removing the ending would leave nothing.
    if (name.size() > 4) {
        std::string tail = name.substr(name.size() - 4);
        for (char& c : tail) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (tail == ".pdf") {
            name.resize(name.size() - 4);
        }
    }
    // An input ending in a slash leaves an empty name.
    return name.empty() ? std::string("page") : name;
}

std::string pageFileName(const RenderOptions& options, int page, int pageCount) {
    const std::string root = outputRoot(options);
    if (root == "-") {
        return root;
    }
    std::size_t fieldLength = 0;
    int width = 0;
    const std::size_t at = findPageField(root, fieldLength, width);
    if (at != std::string::npos) {
        // Only the first field is replaced and no extension is added: "out%03d.png" gives
        // "out007.png" for page 7.
        return root.substr(0, at) + padded(page, width) + root.substr(at + fieldLength);
    }
    const std::string extension = extensionOf(options.kind);
    if (options.singleFile) {
        return root + "." + extension;
    }
    // With 120 pages the width is 3, so page 7 becomes "-007".
    const int digits = static_cast<int>(std::to_string(pageCount).size());
    return root + "-" + padded(page, digits) + "." + extension;
}

std::string documentFileName(const RenderOptions& options) {
    const std::string root = outputRoot(options);
    if (root == "-") {
        return root;
    }
    return root + ".tif";
}

} // namespace PdfRender
