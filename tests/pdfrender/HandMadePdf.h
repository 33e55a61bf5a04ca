/*
 * Builds small PDF files as strings, with a cross-reference table computed from the bytes actually
 * written. formXObject returns only an object's body, which a caller can hand to handMadePdf in
 * extra. Its position there decides its number, so resources must name the first one as 5 0 R.
 */
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace PdfRenderTests {

// A one-page PDF of 200 x 200 points: catalog 1, pages 2, page 3 (with the
// given resources), content stream 4, then the extra objects as 5, 6, ...
inline std::string handMadePdf(const std::string& content, const std::string& resources = "<< >>",
                               const std::vector<std::string>& extra = {}) {
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources " + resources +
            " /Contents 4 0 R >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
    };
    objects.insert(objects.end(), extra.begin(), extra.end());
    std::string out = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, so the offset points at its number.
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t o : offsets) {
        // An entry is exactly 20 bytes, the space before the newline included, as the table's
        // fixed-width format requires; 24 leaves room for the terminating null.
        char line[24];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", o);
        out += line;
    }
    // /Size also counts the free entry 0, so four objects give 5.
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
}

// A form XObject stream of the given bounding box, dictionary entries and content.
inline std::string formXObject(const std::string& bbox, const std::string& entries,
                               const std::string& content) {
    return "<< /Type /XObject /Subtype /Form /BBox [" + bbox + "] " + entries + " /Length " +
           std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream";
}

} // namespace PdfRenderTests
