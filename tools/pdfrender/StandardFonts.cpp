#include "StandardFonts.h"

#include <array>
#include <cctype>
#include <string_view>

namespace PdfRender {

namespace {

struct Row {
    std::string_view prefix; // the base name, compared without case or separators
    const char* family;
};

// Longest prefixes first, so that "TimesNewRoman" is not taken for "Times".
// The standard fonts keep their own family names, which fontconfig serves
// through its metric-compatible aliases as Poppler's own renderer finds them.
constexpr std::array<Row, 8> kRows = {{
    {"timesnewroman", "Times New Roman"},
    {"couriernew", "Courier New"},
    {"helvetica", "Helvetica"},
    {"arial", "Arial"},
    {"times", "Times"},
    {"courier", "Courier"},
    {"zapfdingbats", "ZapfDingbats"},
    {"symbol", "Symbol"},
}};

// The name without its subset prefix, in lower case, letters and digits only.
std::string baseName(const std::string& pdfName) {
    const auto plus = pdfName.rfind('+');
    const std::string_view rest =
        std::string_view(pdfName).substr(plus == std::string::npos ? 0 : plus + 1);
    std::string base;
    for (const char c : rest) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            base += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return base;
}

} // namespace

std::string standardFamilyFor(const std::string& pdfName) {
    const std::string base = baseName(pdfName);
    for (const Row& row : kRows) {
        if (base.compare(0, row.prefix.size(), row.prefix) == 0) {
            return row.family;
        }
    }
    return pdfName;
}

} // namespace PdfRender
