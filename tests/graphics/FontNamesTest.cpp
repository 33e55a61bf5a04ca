// PDF font names and the standard-font substitutes, as tables.
#include "graphics/FontNames.h"

#include <gtest/gtest.h>

namespace GraphicsTests {
namespace {

using Drawing::GDIPLUS::cleanPdfFamilyName;
using Drawing::GDIPLUS::kPdfNameBold;
using Drawing::GDIPLUS::kPdfNameItalic;
using Drawing::GDIPLUS::standardFontSubstitute;

// The rows show the rules together. Text up to the last plus sign goes, so XYZ+ABC+Symbol gives
// Symbol. Underscores and hyphens become spaces, and a space is put before inner capitals, which
// splits ArialMT into Arial M T. A style counts only after a comma: in ",BoldItalic" the Bold part
// sets the flag and Italic stays in the name.
TEST(FontNamesTest, PdfNamesAreCleanedUp) {
    struct Case {
        const char16_t* raw;
        const char16_t* cleaned;
        int style;
    };
    const Case cases[] = {
        {u"ABCDEF+Arial,Bold", u"Arial", kPdfNameBold},
        {u"/Helvetica", u"Helvetica", 0},
        {u"Helvetica-Bold", u"Helvetica Bold", 0},
        {u"Times_New_Roman,BoldItalic", u"Times New Roman Italic", kPdfNameBold},
        {u"Arial,Bold,Italic", u"Arial", kPdfNameBold | kPdfNameItalic},
        {u"TimesNewRoman", u"Times New Roman", 0},
        {u"ArialMT", u"Arial M T", 0},
        {u"TimesNewRomanPSMT", u"Times New Roman P S M T", 0},
        {u"Arial #2", u"Arial", 0},
        {u"A#B", u"A#B", 0},
        {u"#Arial", u"#Arial", 0},
        {u"  Courier  ", u"Courier", 0},
        {u"XYZ+ABC+Symbol", u"Symbol", 0},
        {u"", u"", 0},
    };
    for (const Case& c : cases) {
        // Reset for each row, so bits from an earlier name cannot leak into this comparison.
        int style = 0;
        const Core::String cleaned = cleanPdfFamilyName(Core::String(c.raw), style);
        EXPECT_EQ(cleaned, Core::String(c.cleaned)) << Core::String(c.raw).toUtf8();
        EXPECT_EQ(style, c.style) << Core::String(c.raw).toUtf8();
    }
}

// The whole name has to match apart from case: Helvetica is replaced, Helvetica Bold is not. Null
// means that the requested name is used as it is.
TEST(FontNamesTest, OnlyTheFiveStandardNamesAreSubstitutedInAnyCase) {
    struct Case {
        const char16_t* requested;
        const char16_t* used;
    };
    const Case cases[] = {
        {u"Courier", u"Courier New"},
        {u"times roman", u"Times New Roman"},
        {u"HELVETICA", u"Arial"},
        {u"ZapfDingbats", u"Wingdings"},
        {u"Zapf Dingbats", u"Wingdings"},
        {u"Times", nullptr},
        {u"Symbol", nullptr},
        {u"Helvetica Bold", nullptr},
    };
    for (const Case& c : cases) {
        const char16_t* used = standardFontSubstitute(Core::String(c.requested));
        if (c.used == nullptr) {
            EXPECT_EQ(used, nullptr) << Core::String(c.requested).toUtf8();
        } else {
            // Fatal, because the next line builds a string from the pointer.
            ASSERT_NE(used, nullptr) << Core::String(c.requested).toUtf8();
            EXPECT_EQ(Core::String(used), Core::String(c.used));
        }
    }
}

} // namespace
} // namespace GraphicsTests
