/*
 * Checks the layout, measuring and outline methods of FontProgram on DejaVu Sans against values
 * FontFacts reads from the font file. Expected positions are rebuilt with a pen that adds kerning
 * before a glyph and its advance after it, the order the layout has to follow. Many tests lay out
 * at size 2048, the font's em size, where one page unit equals one design unit and no scaling
 * blurs the comparison. Outlines are captured by an OutlineRecorder and compared command by
 * command or by their boxes.
 */
#include "FontFacts.h"
#include "FontFiles.h"
#include "Fonts/ResourceManagerImpl.h"
#include "OutlineRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Core::SmartPtr;
using Drawing::FontProgram;
using Drawing::PointF;
using FontsTests::FontFacts;
using FontsTests::OutlineRecorder;

// DejaVu Sans through the font library, with what the file itself says.
class DejaVuSansProgram : public ::testing::Test {
protected:
    // The manager member is declared before program and so exists when getFont is called here.
    DejaVuSansProgram()
        : program(
              manager.getFont(Core::makeSmart<Drawing::Font>(Core::String("DejaVu Sans"), 10.0f))),
          facts(FontsTests::kDejaVuSans) {}

    // Returns one position per UTF-16 unit of the text, not per character.
    Core::Vector<PointF> positions(const Core::String& text, float size, float adjustment = 0.0f,
                                   PointF origin = {}) const {
        Core::Vector<PointF> result;
        program->computeGlyphsPositions(text, origin, size, result, adjustment);
        return result;
    }
    // Page units per design unit: size 2048 gives 1, and size 24 gives 24 / 2048, about 0.0117.
    double scale(float size) const { return static_cast<double>(size) / facts.unitsPerEm(); }

    Drawing::ResourceManagerImpl manager;
    SmartPtr<FontProgram> program;
    FontFacts facts;
};

constexpr double kPositionTolerance = 1e-3; // float positions of a few hundred units

TEST_F(DejaVuSansProgram, MetricsAreTheFontsOwn) {
    const Drawing::FontMetrics metrics = program->getMetrics();
    // Written as a literal because the tests that use size 2048 depend on this em size.
    EXPECT_EQ(metrics.unitsPerEm, 2048);
    EXPECT_EQ(metrics.ascender, facts.hheaAscender());
    EXPECT_EQ(metrics.descender, facts.hheaDescender());
    EXPECT_GT(metrics.ascender, 0);
    EXPECT_LT(metrics.descender, 0);
    EXPECT_GE(metrics.lineGap, 0);
}

TEST_F(DejaVuSansProgram, PositionsAdvanceByTheScaledAdvances) {
    const float size = 24.0f;
    const Core::Vector<PointF> ii = positions("ii", size);
    ASSERT_EQ(ii.size(), 2);
    EXPECT_EQ(ii[0], PointF(0.0f, 0.0f));
    // No kerning term appears, so this also expects the font to have none between two i.
    EXPECT_NEAR(ii[1].x, facts.advance(U'i') * scale(size), kPositionTolerance);

    // At the em size in design units the positions are the design advances.
    const Core::Vector<PointF> hamburg = positions("Hambg", 2048.0f);
    double pen = 0.0;
    const char32_t letters[] = {U'H', U'a', U'm', U'b', U'g'};
    for (int i = 0; i < 5; ++i) {
        if (i > 0) {
            // Kerning moves the right-hand glyph of a pair, so it has to be added before that
            // glyph's position is checked.
            pen += facts.kerning(letters[i - 1], letters[i]);
        }
        EXPECT_NEAR(hamburg[i].x, pen, kPositionTolerance) << i;
        pen += facts.advance(letters[i]);
    }
}

TEST_F(DejaVuSansProgram, PairKerningPullsAVCloserThanAA) {
    // Without real kerning for AV the comparison at the end of the test would prove nothing.
    ASSERT_LT(facts.kerning(U'A', U'V'), 0.0) << "the font kerns AV";
    const float size = 100.0f;
    const Core::Vector<PointF> av = positions("AV", size);
    const Core::Vector<PointF> aa = positions("AA", size);
    EXPECT_NEAR(av[1].x, (facts.advance(U'A') + facts.kerning(U'A', U'V')) * scale(size),
                kPositionTolerance);
    // The AA pair is looked up as well, not assumed to be zero.
    EXPECT_NEAR(aa[1].x, (facts.advance(U'A') + facts.kerning(U'A', U'A')) * scale(size),
                kPositionTolerance);
    EXPECT_LT(av[1].x, aa[1].x);
}

TEST_F(DejaVuSansProgram, AdjustmentFollowsEveryCharacterAndOriginIsHonoured) {
    const float size = 12.0f;
    const PointF origin(10.0f, -20.5f);
    const struct { float adjustment; } cases[] = {{0.0f}, {3.0f}, {-1.25f}};
    for (const auto& c : cases) {
        // At adjustment 3 the fourth i has three characters before it and so moves by 3 * 3 = 9 on
        // top of the advances.
        const Core::Vector<PointF> got = positions("iiii", size, c.adjustment, origin);
        ASSERT_EQ(got.size(), 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(
                got[i].x,
                10.0 + i * (facts.advance(U'i') * scale(size) + static_cast<double>(c.adjustment)),
                kPositionTolerance);
            // Exact, since horizontal layout leaves the origin's y untouched.
            EXPECT_EQ(got[i].y, -20.5f);
        }
    }
}

// U+1F600 is a glyph of DejaVu Sans, written as the pair D83D DE00.
TEST_F(DejaVuSansProgram, SurrogatePairSharesOnePositionAndAdvancesOnce) {
    // If the font lacked this glyph, the checks below would silently test glyph 0 instead.
    ASSERT_NE(facts.glyph(0x1F600), 0u);
    const float size = 2048.0f;
    const double adjustment = 7.0;
    const Core::Vector<PointF> got = positions(Core::String(u"A\U0001F600B"), size, 7.0f);
    // Four units for three characters: A, the two halves of the pair, and B.
    ASSERT_EQ(got.size(), 4);
    const double smiley = facts.advance(U'A') + adjustment + facts.kerning(U'A', 0x1F600);
    EXPECT_NEAR(got[1].x, smiley, kPositionTolerance);
    EXPECT_EQ(got[2], got[1]);
    // The pair adds one advance and one adjustment. Counting it per unit would put B another 7
    // units to the right.
    EXPECT_NEAR(got[3].x,
                smiley + facts.advance(0x1F600) + adjustment + facts.kerning(0x1F600, U'B'),
                kPositionTolerance);
    EXPECT_EQ(program->getGlyphIndex(0x1F600), facts.glyph(0x1F600));
}

TEST_F(DejaVuSansProgram, CharactersTheFontLacksAdvanceAsNotdef) {
    const double notdef = facts.advanceOfGlyph(0);
    // In the last two texts the i also ends the hex escape; a letter from a to f there would be
    // read as part of the number.
    const struct {
        const char16_t* text;
    } cases[] = {
        {u"\u4E00i"}, // a CJK character DejaVu Sans has no glyph for
        {u"\xD800i"}, // a high surrogate without its partner
        {u"\xDC00i"}, // a low surrogate on its own
    };
    for (const auto& c : cases) {
        const Core::Vector<PointF> got = positions(Core::String(c.text), 2048.0f);
        ASSERT_EQ(got.size(), 2);
        // The missing character still takes up the width of glyph 0, so the i after it does not
        // land on top of it.
        EXPECT_NEAR(got[1].x, notdef + facts.kerning(0, U'i'), kPositionTolerance);
    }
    EXPECT_EQ(program->getGlyphIndex(0x4E00), 0u);
}

// The program remembers glyphs, advances and pair kerning: a text asked for a
// second time, and texts mixing low and high glyph indices (Latin, Greek,
// Cyrillic, a character beyond the 16-bit range), lay out as the font says.
TEST_F(DejaVuSansProgram, RepeatedAndMixedTextsLayOutAsTheFontSays) {
    const std::u32string texts[] = {U"AVAT To", U"\u0393\u0391 \u0413\u0430 AV", U"Wa\U0001F600Va"};
    for (const std::u32string& text : texts) {
        // The text is built as UTF-16 next to its expected positions, one entry per unit.
        std::u16string units;
        std::vector<double> expected;
        double pen = 0.0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (i > 0) {
                pen += facts.kerning(text[i - 1], text[i]);
            }
            const char32_t c = text[i];
            // For U+1F600 the offset is 0xF600: its upper bits 0x3D give D83D and its lower ten
            // bits 0x200 give DE00. The extra push records the shared position for the first half,
            // and the push below covers the second.
            if (c >= 0x10000) {
                units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
                units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
                expected.push_back(pen);
            } else {
                units += static_cast<char16_t>(c);
            }
            expected.push_back(pen);
            pen += facts.advance(c);
        }
        // The first round may fill the program's memory and the second may read from it; both must
        // give the same positions.
        for (int round = 0; round < 2; ++round) {
            const Core::Vector<PointF> got = positions(Core::String(units.c_str()), 2048.0f);
            ASSERT_EQ(static_cast<std::size_t>(got.size()), expected.size());
            for (std::size_t i = 0; i < expected.size(); ++i) {
                EXPECT_NEAR(got[static_cast<int>(i)].x, expected[i], kPositionTolerance)
                    << "round " << round << ", unit " << i;
            }
        }
    }
}

TEST_F(DejaVuSansProgram, EmptyTextClearsThePositions) {
    // Starts with a stale entry, so the test sees whether old content is removed.
    Core::Vector<PointF> got{PointF(1.0f, 2.0f)};
    program->computeGlyphsPositions(Core::String(), PointF(5.0f, 5.0f), 12.0f, got, 1.0f);
    EXPECT_TRUE(got.empty());
}

TEST_F(DejaVuSansProgram, MeasuredWidthEndsAfterTheLastAdvance) {
    const float size = 30.0f;
    const Drawing::FontMetrics metrics = program->getMetrics();
    // The descender is negative, so subtracting it adds the depth below the baseline. The line gap
    // is not part of the height.
    const double height = (metrics.ascender - metrics.descender) * scale(size);
    const struct {
        const char16_t* text;
        char32_t last;
    } cases[] = {{u"AVAV", U'V'}, {u"ii", U'i'}, {u"x\U0001F600", 0x1F600}, {u"Wo", U'o'}};
    for (const auto& c : cases) {
        const Core::String text(c.text);
        const Core::Vector<PointF> got = positions(text, size);
        const Drawing::SizeF measured = program->measureString(text, size);
        // The last position may belong to the second half of a pair. As both halves share the
        // start of the glyph, adding the whole advance is still right.
        EXPECT_NEAR(measured.width,
                    static_cast<double>(got[got.size() - 1].x) +
                        facts.advance(c.last) * scale(size),
                    kPositionTolerance);
        EXPECT_NEAR(measured.height, height, kPositionTolerance);
    }
    // An empty text has no width but keeps the full line height.
    const Drawing::SizeF empty = program->measureString(Core::String(), size);
    EXPECT_EQ(empty.width, 0.0f);
    EXPECT_NEAR(empty.height, height, kPositionTolerance);
}

TEST_F(DejaVuSansProgram, OutlinesAreTheFontsPointsInDesignUnits) {
    // H is drawn with straight lines only: its outline is its stored points.
    OutlineRecorder h;
    ASSERT_TRUE(program->decomposeGlyph(program->getGlyphIndex(U'H'), 0, h));
    const std::vector<FontFacts::Point> points = facts.outlinePoints(U'H');
    EXPECT_EQ(h.count(OutlineRecorder::Kind::Move), facts.contourCount(U'H'));
    EXPECT_EQ(h.count(OutlineRecorder::Kind::Close), facts.contourCount(U'H'));
    EXPECT_EQ(h.count(OutlineRecorder::Kind::Cubic), 0);
    // FreeType ends a contour with a line back to its first point, which the
    // stored point list does not repeat.
    std::vector<FontFacts::Point> sent;
    // Remembers where the current contour began, to recognise the line that closes it.
    FontFacts::Point start{0.0, 0.0};
    for (const OutlineRecorder::Command& c : h.commands) {
        if (c.kind == OutlineRecorder::Kind::Move) {
            start = {c.x, c.y};
        }
        if (c.kind == OutlineRecorder::Kind::Close) {
            continue;
        }
        // Dropping this line leaves the points as the file stores them; keeping it would add one
        // extra point per contour and break the count below.
        if (c.kind == OutlineRecorder::Kind::Line && c.x == start.x && c.y == start.y) {
            continue;
        }
        sent.push_back({c.x, c.y});
    }
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(sent.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(sent[i].x, points[i].x) << i;
        EXPECT_EQ(sent[i].y, points[i].y) << i;
    }
}

// Each cubic that replaces a quadratic p0-q-p has its control points at
// p0 + 2/3 (q - p0) and p + 2/3 (q - p): both give back the same q.
TEST_F(DejaVuSansProgram, QuadraticCurvesBecomeExactCubics) {
    OutlineRecorder o;
    ASSERT_TRUE(program->decomposeGlyph(program->getGlyphIndex(U'O'), 0, o));
    // Without a curve the loop below would pass having checked nothing.
    ASSERT_GT(o.count(OutlineRecorder::Kind::Cubic), 0);
    double x = 0.0;
    double y = 0.0;
    for (const OutlineRecorder::Command& c : o.commands) {
        if (c.kind == OutlineRecorder::Kind::Cubic) {
            // Undoes the 2/3 from either end. With p0 = 0, q = 3 and p = 6 the control points are
            // 2 and 4, and both 0 + 1.5 * 2 and 6 + 1.5 * (4 - 6) give 3.
            EXPECT_NEAR(x + 1.5 * (c.x1 - x), c.x + 1.5 * (c.x2 - c.x), 1e-9);
            EXPECT_NEAR(y + 1.5 * (c.y1 - y), c.y + 1.5 * (c.y2 - c.y), 1e-9);
        }
        // The end of a command is the start of the next curve. A Close brings no new point, and
        // the Move after it sets the start anew.
        if (c.kind != OutlineRecorder::Kind::Close) {
            x = c.x;
            y = c.y;
        }
    }
    const FontFacts::Box box = facts.outlineBox(U'O');
    const OutlineRecorder::Box got = o.box();
    // The cubic control points lie between an end point and q, so the converted outline cannot
    // reach beyond the box around the original points.
    EXPECT_GE(got.left, box.left);
    EXPECT_LE(got.right, box.right);
}

TEST_F(DejaVuSansProgram, ImitatedStylesReshapeTheOutline) {
    const unsigned int l = program->getGlyphIndex(U'l');
    OutlineRecorder plain;
    OutlineRecorder slanted;
    OutlineRecorder bold;
    ASSERT_TRUE(program->decomposeGlyph(l, FontProgram::SynthesisNone, plain));
    ASSERT_TRUE(program->decomposeGlyph(l, FontProgram::SynthesisItalic, slanted));
    ASSERT_TRUE(program->decomposeGlyph(l, FontProgram::SynthesisBold, bold));

    // Slant: x moves right by 0.2126 per unit of height; y stays.
    ASSERT_EQ(slanted.commands.size(), plain.commands.size());
    for (std::size_t i = 0; i < plain.commands.size(); ++i) {
        EXPECT_NEAR(slanted.commands[i].x, plain.commands[i].x + 0.2126 * plain.commands[i].y, 1.0);
        EXPECT_EQ(slanted.commands[i].y, plain.commands[i].y);
    }
    // Bold: the stem grows by unitsPerEm / 24 in width and height.
    const double growth = 2048.0 / 24.0;
    const OutlineRecorder::Box p = plain.box();
    const OutlineRecorder::Box b = bold.box();
    EXPECT_NEAR((b.right - b.left) - (p.right - p.left), growth, 2.0);
    EXPECT_NEAR((b.top - b.bottom) - (p.top - p.bottom), growth, 2.0);
}

TEST_F(DejaVuSansProgram, GlyphsWithoutOutlineSendNothing) {
    OutlineRecorder space;
    // The result tells whether the glyph exists: a space returns true although it sends no
    // commands.
    EXPECT_TRUE(program->decomposeGlyph(program->getGlyphIndex(U' '), 0, space));
    EXPECT_TRUE(space.commands.empty());
    OutlineRecorder beyond;
    // Indices start at 0, so the glyph count is the first index past the end.
    EXPECT_FALSE(program->decomposeGlyph(static_cast<unsigned int>(facts.glyphCount()), 0, beyond));
    EXPECT_FALSE(program->decomposeGlyph(0xFFFFFFFFu, 0, beyond));
    EXPECT_TRUE(beyond.commands.empty());
    OutlineRecorder notdef;
    EXPECT_TRUE(program->decomposeGlyph(0, 0, notdef));
    EXPECT_FALSE(notdef.commands.empty()) << ".notdef draws a box";
}

// Sizes a document may carry never crash the layout.
TEST_F(DejaVuSansProgram, ExtremeSizesStayDefined) {
    // Zero, negative, huge, infinite and undefined sizes go through the same kerned text.
    const float cases[] = {0.0f, -12.0f, 1e38f, INFINITY, NAN};
    for (const float size : cases) {
        const Core::Vector<PointF> got = positions("AVA", size, 0.0f);
        // Only the number of positions is checked, since their values need not be finite here.
        EXPECT_EQ(got.size(), 3);
        static_cast<void>(program->measureString("AVA", size));
    }
}

} // namespace
