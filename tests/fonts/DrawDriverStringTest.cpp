/*
 * Draws short texts through FreeType::drawDriverString into a RecordingContext and checks the
 * calls it recorded. The expected geometry does not come from the code under test: FontFacts reads
 * the ink boxes and contour counts from the font file, and the helpers below carry them from
 * design units to the page. The fixture supplies the font program, the facts about its file, the
 * context and the brush. Recorded calls pile up in the context, so a test that draws several times
 * must clear them or expect none.
 */
#include "FreeType/DrawDriverString.h"
#include "Core/Exception.h"
#include "Drawing/Brush.h"
#include "Drawing/Color.h"
#include "FontBytes.h"
#include "FontFacts.h"
#include "FontFiles.h"
#include "Fonts/ResourceManagerImpl.h"
#include "RecordingContext.h"
#include "TinyFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Core::SmartPtr;
using Drawing::FontProgram;
using Drawing::PointF;
using Drawing::RectF;
using FontsTests::FontFacts;
using FontsTests::RecordingContext;

// Near 300 neighbouring floats are about 0.00003 apart, so this leaves room for several roundings
// and still catches a visible shift.
constexpr double kPageTolerance = 2e-3; // float page coordinates of a few hundred units

// A contour opens with one MoveTo, so the count gives the number of contours in a path. Compared
// with FontFacts::contourCount it tells how many glyphs were gathered into that path.
int countMoves(const Drawing::Path& path) {
    int moves = 0;
    for (int i = 0; i < path.getCommandCount(); ++i) {
        moves += path.getCommandAt(i).kind == Drawing::PathCommand::MoveTo ? 1 : 0;
    }
    return moves;
}

// A page-space vector.
struct Vec {
    double x, y;
};

// Where a glyph's design box lands: from the baseline origin, design x runs
// along `advance` and design y along `up`, both scaled.
RectF expectedBox(const FontFacts::Box& design, PointF baseline, Vec advance, Vec up,
                  double scale) {
    // The limits start inside out, so the first corner replaces all four. Every corner is visited
    // because a turn changes which one is outermost: with advance (0, 1) and up (1, 0) the design
    // height becomes the page width, and design.bottom gives the left edge.
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (const double gx : {design.left, design.right}) {
        for (const double gy : {design.bottom, design.top}) {
            const double x = static_cast<double>(baseline.x) + (advance.x * gx + up.x * gy) * scale;
            const double y = static_cast<double>(baseline.y) + (advance.y * gx + up.y * gy) * scale;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return RectF(static_cast<float>(left), static_cast<float>(top),
                 static_cast<float>(right - left), static_cast<float>(bottom - top));
}

// The baseline origin of a glyph whose position is on the ascender line: one
// ascent away against the glyph's `up`.
PointF baselineOf(PointF at, Vec up, double ascent) {
    // For upright text up is (0, -1), so subtracting up times ascent adds the ascent to y and the
    // baseline lies below the position. For the 90 degree turn up is (1, 0), and the baseline lies
    // to the left by the same distance.
    return PointF(static_cast<float>(static_cast<double>(at.x) - up.x * ascent),
                  static_cast<float>(static_cast<double>(at.y) - up.y * ascent));
}

// Compares the four edges instead of position and size, so a failure shows which side is off.
void expectBox(const RectF& got, const RectF& want) {
    EXPECT_NEAR(got.getX(), want.getX(), kPageTolerance);
    EXPECT_NEAR(got.getY(), want.getY(), kPageTolerance);
    EXPECT_NEAR(got.getRight(), want.getRight(), kPageTolerance);
    EXPECT_NEAR(got.getBottom(), want.getBottom(), kPageTolerance);
}

// Holds one resolved font and one recording context per test. GoogleTest builds a new fixture for
// each test, so no recorded calls carry over between them.
class FreeTypeRoute : public ::testing::Test {
protected:
    FreeTypeRoute()
        : program(resolve("DejaVu Sans")), facts(FontsTests::kDejaVuSans),
          context(Core::makeSmart<RecordingContext>()),
          fill(Core::makeSmart<Drawing::SolidColorBrush>(Core::makeSmart<Drawing::RGBColor>(
              std::uint8_t{200}, std::uint8_t{10}, std::uint8_t{10}))) {}

    // The 10 is just the size of the Font used for the lookup; draw() passes its own size to the
    // drawing call.
    SmartPtr<FontProgram> resolve(const char* family,
                                  Drawing::Font::FontStyle style = Drawing::Font::FontStyleNormal) {
        return manager.getFont(Core::makeSmart<Drawing::Font>(Core::String(family), 10.0f, style));
    }

    // The length passed on counts UTF-16 units, and positions are indexed by the same units, so a
    // surrogate pair needs two entries in the vector. A null font program means the fixture's own.
    void draw(const std::u16string& text, const std::vector<PointF>& positions, float size,
              FreeType::TextDirection direction = FreeType::TextDirectionLeftToRight,
              SmartPtr<FontProgram> with = nullptr) {
        FreeType::drawDriverString(context, text.c_str(), static_cast<int>(text.size()),
                                   with.isNull() ? program : with, fill, positions.data(), size,
                                   Drawing::ImageEncodingProperties(), direction);
    }

    // The ascent from an ascender-line position to the baseline, in page units.
    double ascent(float size) const {
        // Takes the ascender from the fixture's program, so it does not hold for text drawn with
        // another font through the last argument of draw().
        return program->getMetrics().ascender * static_cast<double>(size) / facts.unitsPerEm();
    }

    // Must stay declared before program: members are built in declaration order, and the
    // initializer of program calls resolve(), which uses manager.
    Drawing::ResourceManagerImpl manager;
    SmartPtr<FontProgram> program;
    FontFacts facts;
    SmartPtr<RecordingContext> context;
    SmartPtr<Drawing::Brush> fill;
};

// The glyph axes on the page per direction: design x along `advance`, design
// y (up in the font) along `up`. Quarter turns go x towards y, and the page's
// y points down.
TEST_F(FreeTypeRoute, GlyphIsPlacedAndTurnedWhereTheFontSays) {
    // In each row up is advance turned a quarter against the direction of the text's own rotation,
    // so glyphs are turned and not mirrored. For the second row, a position of (300, 200) puts the
    // baseline at x = 300 minus the ascent, and the H grows to the right from there.
    const struct {
        FreeType::TextDirection direction;
        Vec advance;
        Vec up;
        const char* reading;
    } cases[] = {
        {FreeType::TextDirectionLeftToRight, {1, 0}, {0, -1}, "left to right, tops up the page"},
        {FreeType::TextDirectionRotated90, {0, 1}, {1, 0}, "down the page, tops to the right"},
        {FreeType::TextDirectionRotated180, {-1, 0}, {0, 1}, "right to left, upside down"},
        {FreeType::TextDirectionRotated270, {0, -1}, {-1, 0}, "up the page, tops to the left"},
    };
    const float size = 100.0f;
    const double scale = static_cast<double>(size) / facts.unitsPerEm();
    const PointF at(300.0f, 200.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reading);
        // Without this the calls of the previous direction would still be in the list and the
        // count below would be wrong.
        context->calls.clear();
        draw(u"H", {at}, size, c.direction);
        // An ASSERT, because the lines below index both entries.
        ASSERT_EQ(context->calls.size(), 2u);
        EXPECT_EQ(context->calls[0].name, "setFill");
        // The context must receive the caller's brush object itself.
        EXPECT_EQ(context->calls[0].fill.get(), fill.get());
        ASSERT_EQ(context->calls[1].name, "drawPath");
        const PointF baseline = baselineOf(at, c.up, ascent(size));
        expectBox(context->calls[1].path->getBoundingBox(),
                  expectedBox(facts.inkBox(U'H'), baseline, c.advance, c.up, scale));
    }
}

TEST_F(FreeTypeRoute, UprightHStandsOnItsBaselineBelowThePosition) {
    const float size = 100.0f;
    const PointF at(10.0f, 50.0f);
    draw(u"H", {at}, size);
    // at() throws when nothing was drawn, which fails the test instead of reading past the end.
    const RectF box = context->paths().at(0)->getBoundingBox();
    const double baseline = static_cast<double>(at.y) + ascent(size);
    EXPECT_NEAR(box.getBottom(), baseline, kPageTolerance); // H sits on the baseline
    EXPECT_LT(box.getY(), box.getBottom());                 // and rises above it (smaller y)
    EXPECT_GT(box.getY(), at.y);                            // no higher than the ascender line
    // The design top alone gives the height, since the foot of the H is at design y 0, as the
    // baseline check above requires.
    EXPECT_NEAR(box.getHeight(),
                facts.inkBox(U'H').top * static_cast<double>(size) / facts.unitsPerEm(),
                kPageTolerance);
}

// The test font's square (100, 0)-(500, 700) under ascender 800, at one page
// unit per design unit: every point flipped about the baseline, exactly.
TEST_F(FreeTypeRoute, SquareGlyphLandsExactlyOnThePage) {
    // This font has its own ascender and em size, so the expected points are written out below
    // instead of being taken from facts and ascent().
    const SmartPtr<FontProgram> tiny = manager.registerFont(
        "Tiny", FontsTests::byteArrayOf(FontsTests::tinyTrueTypeFont(3, 1, u'A')));
    draw(u"A", {PointF(50.0f, 60.0f)}, 1000.0f, FreeType::TextDirectionLeftToRight, tiny);
    const std::vector<SmartPtr<Drawing::Path>> paths = context->paths();
    ASSERT_EQ(paths.size(), 1u);
    using Drawing::PathCommand;
    // The position is (50, 60) and the ascender 800, so the baseline is at y = 60 + 800 = 860.
    // Design (100, 0) lands at (50 + 100, 860) = (150, 860), and design (500, 700) at (550, 860 -
    // 700) = (550, 160).
    const struct {
        int kind;
        float x, y;
    } expected[] = {{PathCommand::MoveTo, 150, 860}, {PathCommand::LineTo, 550, 860},
                    {PathCommand::LineTo, 550, 160}, {PathCommand::LineTo, 150, 160},
                    {PathCommand::LineTo, 150, 860}, {PathCommand::Close, 0, 0}};
    // Equal counts keep the index into expected within its bounds in the loop.
    ASSERT_EQ(paths[0]->getCommandCount(), static_cast<int>(std::size(expected)));
    for (int i = 0; i < paths[0]->getCommandCount(); ++i) {
        const PathCommand& c = paths[0]->getCommandAt(i);
        EXPECT_EQ(c.kind, expected[i].kind) << i;
        // A Close has no point of its own, so the zeros in its row are placeholders and are not
        // compared.
        if (c.kind != PathCommand::Close) {
            // Exact equality works because the expected coordinates are whole numbers that a float
            // holds without rounding.
            EXPECT_EQ(c.x, expected[i].x) << i;
            EXPECT_EQ(c.y, expected[i].y) << i;
        }
    }
}

TEST_F(FreeTypeRoute, RunWithoutOverlapsIsOneFillOfOnePath) {
    const Core::String text("HIH");
    Core::Vector<PointF> laidOut;
    // The font program's own layout supplies the positions, so the glyphs stand side by side as in
    // ordinary text.
    program->computeGlyphsPositions(text, PointF(5.0f, 5.0f), 40.0f, laidOut, 0.0f);
    draw(text.str(), std::vector<PointF>(laidOut.begin(), laidOut.end()), 40.0f);
    ASSERT_EQ(context->calls.size(), 2u);
    EXPECT_EQ(context->calls[0].name, "setFill");
    ASSERT_EQ(context->calls[1].name, "drawPath");
    EXPECT_EQ(countMoves(*context->calls[1].path),
              2 * facts.contourCount(U'H') + facts.contourCount(U'I'));
}

// Under an even-odd fill overlapping glyphs would cancel each other out.
TEST_F(FreeTypeRoute, OverlappingGlyphsGoToSeparatePaths) {
    const PointF at(20.0f, 20.0f);
    // The first two H coincide and the third stands 380 units to the right, clear of both.
    draw(u"HHH", {at, at, PointF(400.0f, 20.0f)}, 50.0f);
    // One setFill serves both paths, so two drawPath calls make three calls in total.
    ASSERT_EQ(context->calls.size(), 3u);
    EXPECT_EQ(context->calls[0].name, "setFill");
    const std::vector<SmartPtr<Drawing::Path>> paths = context->paths();
    ASSERT_EQ(paths.size(), 2u);
    // The second H overlaps the first and opens a new path, which leaves the first path with a
    // single glyph.
    EXPECT_EQ(countMoves(*paths[0]), facts.contourCount(U'H'));
    EXPECT_EQ(countMoves(*paths[1]), 2 * facts.contourCount(U'H')); // the far H joins the second
}

TEST_F(FreeTypeRoute, LongRunsTakeOnePathPer256Glyphs) {
    // 300 glyphs exceed one path's limit of 256 by 44, so exactly two paths are expected.
    const int count = 300;
    std::vector<PointF> positions;
    for (int i = 0; i < count; ++i) {
        // The gaps rule out overlaps, so a split can come from the glyph count alone.
        positions.emplace_back(static_cast<float>(i * 10), 0.0f); // 8-unit H, 10 apart
    }
    draw(std::u16string(count, u'H'), positions, 10.0f);
    const std::vector<SmartPtr<Drawing::Path>> paths = context->paths();
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(countMoves(*paths[0]), 256 * facts.contourCount(U'H'));
    EXPECT_EQ(countMoves(*paths[1]), (count - 256) * facts.contourCount(U'H'));
}

TEST_F(FreeTypeRoute, SurrogatePairDrawsOneGlyphAtItsFirstPosition) {
    const float size = 64.0f;
    const PointF at(100.0f, 100.0f);
    // The low surrogate's position is not read.
    draw(u"\U0001F600", {at, PointF(NAN, NAN)}, size);
    const std::vector<SmartPtr<Drawing::Path>> paths = context->paths();
    ASSERT_EQ(paths.size(), 1u);
    const PointF baseline = baselineOf(at, {0, -1}, ascent(size));
    expectBox(paths[0]->getBoundingBox(),
              expectedBox(facts.inkBox(0x1F600), baseline, {1, 0}, {0, -1},
                          static_cast<double>(size) / facts.unitsPerEm()));
}

TEST_F(FreeTypeRoute, MissingCharacterDrawsNotdef) {
    const float size = 64.0f;
    const PointF at(0.0f, 0.0f);
    // DejaVu Sans has no glyph for U+4E00, so glyph 0 is drawn in its place and its box is looked
    // up by index, not by character.
    draw(u"\u4E00", {at}, size);
    const std::vector<SmartPtr<Drawing::Path>> paths = context->paths();
    ASSERT_EQ(paths.size(), 1u);
    const PointF baseline = baselineOf(at, {0, -1}, ascent(size));
    expectBox(paths[0]->getBoundingBox(),
              expectedBox(facts.inkBoxOfGlyph(0), baseline, {1, 0}, {0, -1},
                          static_cast<double>(size) / facts.unitsPerEm()));
}

TEST_F(FreeTypeRoute, NothingToDrawMakesNoCallAtAll) {
    // Three positions cover the longest text below, the three spaces, so no case runs short.
    const std::vector<PointF> three(3, PointF(1.0f, 1.0f));
    const struct {
        std::u16string text;
        float size;
    } cases[] = {
        {u"   ", 12.0f}, {u"", 12.0f}, {u"H", 0.0f}, {u"H", -5.0f}, {u"H", NAN}, {u"H", INFINITY},
    };
    for (const auto& c : cases) {
        // The context is not cleared between cases because it must stay empty throughout: not even
        // a setFill may be recorded when no outline follows.
        draw(c.text, three, c.size);
        EXPECT_TRUE(context->calls.empty()) << c.size;
    }
}

TEST_F(FreeTypeRoute, GlyphAtANonFinitePositionIsLeftOut) {
    // One NaN coordinate is enough to drop the H, although its y is finite. The rest of the run is
    // still drawn.
    draw(u"HI", {PointF(NAN, 0.0f), PointF(30.0f, 30.0f)}, 20.0f);
    const std::vector<SmartPtr<Drawing::Path>> paths = context->paths();
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(countMoves(*paths[0]), facts.contourCount(U'I'));
}

// Each call replaces a single argument of an otherwise valid set, so the exception can be traced
// to that argument.
TEST_F(FreeTypeRoute, MissingArgumentsAndUnknownDirectionsRaise) {
    const char16_t text[] = u"Hi";
    const PointF positions[2] = {{0, 0}, {5, 0}};
    const Drawing::ImageEncodingProperties properties;
    const auto left = FreeType::TextDirectionLeftToRight;
    EXPECT_THROW(FreeType::drawDriverString(nullptr, text, 2, program, fill, positions, 12.0f,
                                            properties, left),
                 Core::NullPointerException);
    EXPECT_THROW(FreeType::drawDriverString(context, text, 2, nullptr, fill, positions, 12.0f,
                                            properties, left),
                 Core::NullPointerException);
    EXPECT_THROW(FreeType::drawDriverString(context, text, 2, program, fill, nullptr, 12.0f,
                                            properties, left),
                 Core::NullPointerException);
    EXPECT_THROW(FreeType::drawDriverString(context, nullptr, 2, program, fill, positions, 12.0f,
                                            properties, left),
                 Core::NullPointerException);
    // Both integers lie outside the known directions, one above and one below, and are cast
    // because the parameter is an enum.
    for (const int direction : {4, -1}) {
        EXPECT_THROW(FreeType::drawDriverString(context, text, 2, program, fill, positions, 12.0f,
                                                properties,
                                                static_cast<FreeType::TextDirection>(direction)),
                     Core::UnreacheableCodeException);
    }
    // The errors must be raised before any drawing starts, so the context has not even received a
    // fill.
    EXPECT_TRUE(context->calls.empty());
}

// "DejaVu Sans Light" has no italic face: its upright one is slanted.
TEST_F(FreeTypeRoute, MissingItalicIsImitatedBySlanting) {
    const SmartPtr<FontProgram> light =
        resolve("DejaVu Sans Light", Drawing::Font::FontStyleItalic);
    // Makes sure the resolved face is marked for an imitated slant; with a real italic the
    // comparison below would mean nothing.
    ASSERT_EQ(light->getSynthesis(), FontProgram::SynthesisItalic);
    // The fixture's facts describe DejaVu Sans, so the file behind this face is read separately.
    const FontFacts lightFacts(FontsTests::kDejaVuSansExtraLight);
    const float size = static_cast<float>(lightFacts.unitsPerEm()); // page units = design units
    draw(u"l", {PointF(0.0f, 0.0f)}, size, FreeType::TextDirectionLeftToRight, light);
    const std::vector<SmartPtr<Drawing::Path>> paths = context->paths();
    ASSERT_EQ(paths.size(), 1u);
    const RectF box = paths[0]->getBoundingBox();
    const FontFacts::Box upright = lightFacts.inkBox(U'l');
    // The stem stands on the baseline, so its foot keeps its place and its
    // top moves right by 0.2126 per unit of height.
    EXPECT_NEAR(box.getX(), upright.left, 1.0);
    // The right edge is set by the top of the stem: a stem 1500 units high would move it by 0.2126
    // * 1500 = 318.9. The tolerance of one design unit leaves room for rounded coordinates.
    EXPECT_NEAR(box.getRight(), upright.right + 0.2126 * upright.top, 1.0);
    // Slanting shifts points sideways, so the height stays that of the upright letter.
    EXPECT_NEAR(box.getHeight(), upright.top - upright.bottom, 1.0);
}

} // namespace
