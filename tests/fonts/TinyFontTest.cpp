/*
 * Builds small TrueType fonts in memory, registers them with a resource manager and checks what
 * the resulting font program answers. Because the font has two glyphs with known advances and one
 * mapped code, the expected numbers can be worked out by hand: glyph lookup first, then metrics,
 * text positions and outlines. The last test feeds randomly altered copies of the same bytes
 * through the same calls, where registration may throw but an accepted font must keep answering.
 */
#include "TinyFont.h"
#include "Core/Exception.h"
#include "FontBytes.h"
#include "Fonts/ResourceManagerImpl.h"
#include "OutlineRecorder.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using Core::SmartPtr;
using Drawing::FontProgram;
using Drawing::PointF;

// Fonts whose every table the test knows (TinyFont.h), registered as a
// document would register them.
SmartPtr<FontProgram> registerTiny(Drawing::ResourceManagerImpl& manager, std::uint16_t platform,
                                   std::uint16_t encoding, std::uint16_t code) {
    return manager.registerFont(
        "Tiny", FontsTests::byteArrayOf(FontsTests::tinyTrueTypeFont(platform, encoding, code)));
}

TEST(TinyFont, UnicodeMapFindsExactlyItsCodes) {
    Drawing::ResourceManagerImpl manager;
    const SmartPtr<FontProgram> program = registerTiny(manager, 3, 1, u'A');
    EXPECT_EQ(program->getGlyphIndex(U'A'), 1u);
    EXPECT_EQ(program->getGlyphIndex(U'B'), 0u);
    EXPECT_EQ(program->getGlyphIndex(0xF041), 0u); // no symbol-area lookup in a Unicode font
}

// A Windows symbol map keeps its glyphs at 0xF020 to 0xF0FF; the codes 0x20
// to 0xFF reach them too.
TEST(TinyFont, SymbolMapAlsoAnswersSingleByteCodes) {
    Drawing::ResourceManagerImpl manager;
    const SmartPtr<FontProgram> program = registerTiny(manager, 3, 0, 0xF041);
    EXPECT_EQ(program->getGlyphIndex(0xF041), 1u);
    // 0x41 is tried again in the symbol area: 0xF000 + 0x41 = 0xF041, the one mapped code.
    EXPECT_EQ(program->getGlyphIndex(0x41), 1u);
    EXPECT_EQ(program->getGlyphIndex(0x42), 0u);
    EXPECT_EQ(program->getGlyphIndex(0x141), 0u); // beyond the single-byte codes
    Core::Vector<PointF> positions;
    // At size 1000 with 1000 units per em, one font unit is one unit of x, so 600.0f can be
    // compared exactly. The positions are where the characters start: 0, 600, 1200.
    program->computeGlyphsPositions(Core::String("AAB"), PointF(), 1000.0f, positions, 0.0f);
    ASSERT_EQ(positions.size(), 3);
    EXPECT_EQ(positions[1].x, 600.0f); // the square's advance
    EXPECT_EQ(positions[2].x, 1200.0f);
}

TEST(TinyFont, TablesTheFontLacksHaveSafeAnswers) {
    Drawing::ResourceManagerImpl manager;
    const SmartPtr<FontProgram> program = registerTiny(manager, 3, 1, u'A');
    // No name table: the family is the one it was registered under.
    EXPECT_EQ(program->getFamilyName(), Core::String("Tiny"));
    EXPECT_EQ(program->getFontFormat(), FontProgram::FormatTrueType);
    const Drawing::FontMetrics metrics = program->getMetrics();
    EXPECT_EQ(metrics.unitsPerEm, 1000);
    EXPECT_EQ(metrics.ascender, 800);
    EXPECT_EQ(metrics.descender, -200);
    // No kern table: advances only. A character the font lacks advances
    // as .notdef (500).
    Core::Vector<PointF> positions;
    // An advance is scaled by 10 / 1000, so A takes 6 and the missing z takes 5. The starts are 0,
    // 6, 12 and 17, and the last A ends at 17 + 6 = 23, the width measured below.
    program->computeGlyphsPositions(Core::String("AAzA"), PointF(), 10.0f, positions, 0.0f);
    ASSERT_EQ(positions.size(), 4);
    EXPECT_FLOAT_EQ(positions[1].x, 6.0f);
    EXPECT_FLOAT_EQ(positions[2].x, 12.0f);
    EXPECT_FLOAT_EQ(positions[3].x, 17.0f);
    const Drawing::SizeF size = program->measureString(Core::String("AAzA"), 10.0f);
    EXPECT_FLOAT_EQ(size.width, 23.0f);
    EXPECT_FLOAT_EQ(size.height, 10.0f);
}

TEST(TinyFont, SquareOutlineIsSentAsStored) {
    Drawing::ResourceManagerImpl manager;
    const SmartPtr<FontProgram> program = registerTiny(manager, 3, 1, u'A');
    FontsTests::OutlineRecorder square;
    ASSERT_TRUE(program->decomposeGlyph(1, FontProgram::SynthesisNone, square));
    using Kind = FontsTests::OutlineRecorder::Kind;
    // The closing edge arrives as a line of its own back to (100, 0) before Close, whose recorded
    // coordinates are 0.
    const struct {
        Kind kind;
        double x, y;
    } expected[] = {{Kind::Move, 100, 0},   {Kind::Line, 500, 0}, {Kind::Line, 500, 700},
                    {Kind::Line, 100, 700}, {Kind::Line, 100, 0}, {Kind::Close, 0, 0}};
    // A fatal check, since the loop indexes both lists by the same counter.
    ASSERT_EQ(square.commands.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(square.commands[i].kind, expected[i].kind) << i;
        EXPECT_EQ(square.commands[i].x, expected[i].x) << i;
        EXPECT_EQ(square.commands[i].y, expected[i].y) << i;
    }
    FontsTests::OutlineRecorder notdef;
    // A glyph without contours still counts as success; it just sends no commands.
    EXPECT_TRUE(program->decomposeGlyph(0, FontProgram::SynthesisNone, notdef));
    EXPECT_TRUE(notdef.commands.empty());
}

// Damaged fonts (seeded random byte changes) are refused or served; either
// way every operation stays defined (the sanitizer build checks the memory).
TEST(TinyFont, DamagedFontsAreRefusedOrServedSafely) {
    const std::vector<std::uint8_t> intact = FontsTests::tinyTrueTypeFont(3, 0, 0xF041);
    // A fixed seed gives the same damage on every run, so a failing round can be reproduced.
    std::mt19937 random(20261222u);
    Drawing::ResourceManagerImpl manager;
    int served = 0;
    for (int round = 0; round < 2000; ++round) {
        std::vector<std::uint8_t> bytes = intact;
        // One to four writes: round 0 makes 1, round 3 makes 4, round 4 makes 1 again.
        const int changes = 1 + round % 4;
        for (int c = 0; c < changes; ++c) {
            bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
        }
        SmartPtr<FontProgram> program;
        try {
            program = manager.registerFont("Damaged", FontsTests::byteArrayOf(bytes));
        } catch (const Core::Exception&) {
            // Refusal has to be a Core::Exception; another exception type would escape and fail
            // the test.
            continue;
        }
        ++served;
        EXPECT_GT(program->getMetrics().unitsPerEm, 0);
        Core::Vector<PointF> positions;
        program->computeGlyphsPositions(Core::String(u"AB\uF041\U0001F600"), PointF(), 12.0f,
                                        positions, 1.0f);
        // Positions go by UTF-16 code unit: A, B, U+F041 and the two surrogates of U+1F600 make 5.
        EXPECT_EQ(positions.size(), 5);
        static_cast<void>(program->measureString(Core::String("AB"), 12.0f));
        // The intact font has glyphs 0 and 1, so 2 and 3 also try indexes past its end.
        for (unsigned int glyph = 0; glyph < 4; ++glyph) {
            FontsTests::OutlineRecorder recorder;
            static_cast<void>(program->decomposeGlyph(
                glyph, FontProgram::SynthesisBold | FontProgram::SynthesisItalic, recorder));
        }
    }
    // Without this, a manager that refused every damaged font would pass.
    EXPECT_GT(served, 0) << "some damage leaves a usable font";
}

} // namespace
