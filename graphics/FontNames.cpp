// PDF font names cleaned up, and the families that stand in for the PDF
// standard fonts.
#include "graphics/FontNames.h"

#include <array>

namespace Drawing::GDIPLUS {

namespace {

struct Substitute {
    const char16_t* requested;
    const char16_t* used;
};
constexpr std::array<Substitute, 5> kSubstitutes = {{
    {u"Courier", u"Courier New"},
    {u"Times Roman", u"Times New Roman"},
    {u"Helvetica", u"Arial"},
    {u"ZapfDingbats", u"Wingdings"},
    {u"Zapf Dingbats", u"Wingdings"},
}};

} // namespace

const char16_t* standardFontSubstitute(const Core::String& requested) {
    for (const Substitute& row : kSubstitutes) {
        if (requested.compareNoCase(Core::String(row.requested)) == 0) {
            return row.used;
        }
    }
    return nullptr;
}

Core::String cleanPdfFamilyName(Core::String name, int& style) {
    name.replaceAll(u"-", u" ");
    name.replaceAll(u"_", u" ");
    name.replaceAll(u"/", u"");
    const int beforeBold = name.length();
    name.replaceAll(u",Bold", u"");
    if (name.length() != beforeBold) {
        style |= kPdfNameBold;
    }
    const int beforeItalic = name.length();
    name.replaceAll(u",Italic", u"");
    if (name.length() != beforeItalic) {
        style |= kPdfNameItalic;
    }

    int start = 0;
    for (int i = 0; i < name.length(); ++i) {
        const char16_t c = name.charAt(i);
        if (c == u'+') {
            start = i + 1;
        } else if (i > 0 && Core::String::isUpper(c) && i != start && name.charAt(i - 1) != u' ') {
            name.insert(i, u" ");
            ++i; // past the space; the loop steps past c
        } else if (Core::String::isAlfaNumeric(c) || Core::String::isSpace(c)) {
            continue;
        } else {
            // The first special character ends the name, with the white space
            // before it, unless nothing but the first character would remain.
            int j = i - 1;
            while (j > 0 && Core::String::isSpace(name.charAt(j))) {
                --j;
            }
            if (j > 0) {
                name = j >= start ? name.subString(start, j - start + 1) : Core::String();
                return name.trim();
            }
            break;
        }
    }
    if (start != 0) {
        name = name.subString(start);
    }
    return name.trim();
}

} // namespace Drawing::GDIPLUS
