// The pure pieces of the text code: cmap code mapping, face choice per style,
// UTF-16/UTF-8 conversion.

#include "text/CmapLookup.h"
#include "text/FaceChoice.h"
#include "text/Utf16.h"

#include <gtest/gtest.h>

#include <map>

namespace Gdiplus::detail {
namespace {

// A cmap as a table: code → glyph.
struct FakeCmap {
    std::map<std::uint32_t, std::uint32_t> glyphs;
    std::uint32_t operator()(std::uint32_t code) const {
        const auto it = glyphs.find(code);
        return it != glyphs.end() ? it->second : 0;
    }
};

TEST(CmapLookupTest, SymbolCmapsTakeEightBitCodesAtF000) {
    const FakeCmap wingdingsLike{{{0xF06E, 10}, {0xF0FC, 11}, {0xF020, 12}, {0x25A0, 13}}};
    const FakeCmap eightBitSymbol{{{0x6E, 20}}};
    const FakeCmap unicode{{{0x6E, 30}, {0xF06E, 31}}};
    struct Case {
        std::uint16_t unit;
        CmapKind kind;
        const FakeCmap* cmap;
        std::uint32_t glyph;
    };
    const Case cases[] = {
        {0x6E, CmapKind::Symbol, &wingdingsLike, 10},   // Wingdings black square
        {0xFC, CmapKind::Symbol, &wingdingsLike, 11},   // Wingdings check mark
        {0x20, CmapKind::Symbol, &wingdingsLike, 12},   // first code mapped
        {0xF06E, CmapKind::Symbol, &wingdingsLike, 10}, // already in the symbol range
        {0x1F, CmapKind::Symbol, &wingdingsLike, 0},    // below the mapped range
        {0x25A0, CmapKind::Symbol, &wingdingsLike, 13}, // beyond it: looked up as is
        {0x6E, CmapKind::Symbol, &eightBitSymbol, 20},  // codes stored unshifted
        {0x6E, CmapKind::Unicode, &unicode, 30},        // Unicode cmaps: no shift
        {0x6E, CmapKind::None, &unicode, 0},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(glyphForCodeUnit(k.unit, k.kind, *k.cmap), k.glyph) << std::hex << k.unit;
    }
}

FaceEntry face(const char* file, int weight, int slant, int width = 100) {
    FaceEntry f;
    f.file = file;
    f.weight = weight;
    f.slant = slant;
    f.width = width;
    return f;
}

TEST(FaceChoiceTest, StylesPickTheirFacesOrSynthesise) {
    // fontconfig scales: weight 80 regular, 75 book, 40 extra-light, 200 bold;
    // slant 0 roman, 100 italic, 110 oblique; width 100 normal, 87 condensed.
    const std::vector<FaceEntry> full = {
        face("Regular", 80, 0),           face("Bold", 200, 0), face("Italic", 80, 100),
        face("BoldItalic", 200, 100),     face("Light", 40, 0), face("Condensed", 80, 0, 87),
        face("CondensedBold", 200, 0, 87)};
    const std::vector<FaceEntry> regularOnly = {face("Book", 75, 0)};
    const std::vector<FaceEntry> obliqueOnly = {face("Oblique", 80, 110)};
    const std::vector<FaceEntry> condensedOnly = {face("Condensed", 80, 0, 87),
                                                  face("CondensedBold", 200, 0, 87)};
    struct Case {
        const std::vector<FaceEntry>* faces;
        int style;
        const char* file;
        bool embolden;
        bool slant;
    };
    const Case cases[] = {
        {&full, 0, "Regular", false, false},
        {&full, 1, "Bold", false, false},
        {&full, 2, "Italic", false, false},
        {&full, 3, "BoldItalic", false, false},
        {&full, 4 | 8, "Regular", false, false}, // underline/strikeout do not choose
        {&regularOnly, 0, "Book", false, false},
        {&regularOnly, 1, "Book", true, false},
        {&regularOnly, 2, "Book", false, true},
        {&regularOnly, 3, "Book", true, true},
        {&obliqueOnly, 0, "Oblique", false, false}, // the only face, slanted already
        {&obliqueOnly, 2, "Oblique", false, false},
        {&condensedOnly, 1, "CondensedBold", false, false},
    };
    for (const Case& k : cases) {
        const auto choice = chooseFace(*k.faces, k.style);
        ASSERT_TRUE(choice.has_value());
        const FaceEntry& chosen = (*k.faces)[choice->face];
        EXPECT_EQ(chosen.file, k.file) << "style " << k.style;
        EXPECT_EQ(choice->embolden, k.embolden) << k.file << " style " << k.style;
        EXPECT_EQ(choice->slant, k.slant) << k.file << " style " << k.style;
    }
    EXPECT_FALSE(chooseFace({}, 0).has_value());
}

TEST(Utf16Test, ConversionsRoundTripAndReplaceMalformedInput) {
    const std::u16string text = u"Ab\u00E9\u4E2D\U0001F600";
    EXPECT_EQ(utf16FromUtf8(utf8FromUtf16(text)), text);
    EXPECT_EQ(utf8FromUtf16(u"\u00E9"), "\xC3\xA9");
    EXPECT_EQ(utf8FromUtf16(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
    EXPECT_EQ(utf16FromUtf8("\xC3"), u"\uFFFD");                     // truncated sequence
    EXPECT_EQ(utf16FromUtf8("\xC0\xAF"), u"\uFFFD\uFFFD");           // overlong form
    EXPECT_EQ(utf16FromUtf8("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD"); // encoded surrogate
}

TEST(Utf16Test, FamilyNameCutsKeepSurrogatePairsWhole) {
    // GdipGetFamilyName keeps LF_FACESIZE - 1 = 31 units.
    const std::u16string ascii(40, u'a');
    std::u16string pairAtCut(30, u'a');
    pairAtCut += u"\U0001F600xyz"; // the pair occupies units 30 and 31
    struct Case {
        std::u16string text;
        std::size_t expected;
    };
    const Case cases[] = {{u"DejaVu Sans", 11}, {ascii, 31}, {pairAtCut, 30}, {u"", 0}};
    for (const Case& k : cases) {
        EXPECT_EQ(prefixUnits(k.text, 31), k.expected);
    }
}

} // namespace
} // namespace Gdiplus::detail
