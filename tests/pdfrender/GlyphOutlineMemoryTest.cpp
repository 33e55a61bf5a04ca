// The outlines the client keeps for a document's glyphs take the room their
// commands need and no more: counted through the replaceable global
// allocation functions.
#include "FontRegistry.h"
#include "GlyphOutlinePath.h"

#include "support/CountingAllocator.h"

#include <gtest/gtest.h>

#include <map>

namespace PdfRender {
namespace {

TEST(GlyphOutlineMemory, AKeptOutlineHoldsJustItsCommands) {
    namespace heap = TestSupport::CountingAllocator;
    // One past a power of two: a path grown a command at a time would have
    // room for about twice as many.
    for (const int segments : {1, 64, 129, 1025}) {
        SCOPED_TRACE(segments);
        const std::size_t before = heap::liveBytes();
        Core::SmartPtr<Drawing::Path> kept;
        {
            GlyphOutlinePath outline;
            outline.moveTo(0, 0);
            for (int i = 1; i < segments; ++i) {
                outline.lineTo(i, i % 7);
            }
            outline.cubicTo(1, 2, 3, 4, 5, 6);
            outline.closeContour();
            ASSERT_TRUE(outline.finished());
            kept = outline.path();
        }
        ASSERT_EQ(kept->getCommandCount(), segments + 2);
        EXPECT_EQ(kept->getCommandAt(segments).kind, Drawing::PathCommand::CurveTo);
        EXPECT_EQ(kept->getCommandAt(segments).y2, 4.0f);
        const std::size_t commands = sizeof(Drawing::PathCommand) * (segments + 2);
        const std::size_t held = heap::liveBytes() - before;
        // The commands and the path object itself.
        EXPECT_LE(held, commands + 256) << held << " bytes for " << commands;
    }
}

// A program whose glyphs are squares of as many segments as their index,
// counting how often each is decomposed.
class SquareGlyphs : public Drawing::FontProgram {
public:
    Drawing::FontMetrics getMetrics() const override { return {}; }
    void computeGlyphsPositions(const Core::String&, const Drawing::PointF&, float,
                                Core::Vector<Drawing::PointF>& positions, float) const override {
        positions.clear();
    }
    Drawing::SizeF measureString(const Core::String&, float) const override { return {}; }
    bool isPdfFont() const override { return true; }
    int getFontFormat() const override { return FormatTrueType; }
    bool canRenderWithFreeType() const override { return false; }
    Core::String getFamilyName() const override { return Core::String("squares"); }
    bool decomposeGlyph(unsigned int glyph, int, Drawing::GlyphOutlineSink& sink) const override {
        ++decomposed[glyph];
        sink.moveTo(0, 0);
        for (unsigned int i = 1; i <= glyph; ++i) {
            sink.lineTo(i, i % 3);
        }
        sink.closeContour();
        return true;
    }
    mutable std::map<unsigned int, int> decomposed;
};

TEST(GlyphOutlineMemory, OutlinesAreKeptFromTheirSecondUseOn) {
    namespace heap = TestSupport::CountingAllocator;
    ReplayStats stats;
    FontRegistry fonts(nullptr, stats);
    const auto program = Core::makeSmart<SquareGlyphs>();
    // Glyphs drawn once each, as most of a CJK page's are, hold nothing
    // once drawn.
    const std::size_t before = heap::liveBytes();
    for (unsigned int glyph = 100; glyph < 200; ++glyph) {
        const auto outline = fonts.glyphOutline(*program, glyph);
        ASSERT_TRUE(outline && !outline->isNull());
        EXPECT_EQ((*outline)->getCommandCount(), static_cast<int>(glyph) + 2);
    }
    const std::size_t heldByOnce = heap::liveBytes() - before;
    // Well under one outline's commands per glyph (100 to 200 of them).
    EXPECT_LT(heldByOnce, 100 * 100 * sizeof(Drawing::PathCommand) / 4) << heldByOnce;
    // A glyph drawn again is made once more, then kept: the third and later
    // uses find it.
    for (int use = 0; use < 4; ++use) {
        const auto outline = fonts.glyphOutline(*program, 150);
        ASSERT_TRUE(outline && !outline->isNull());
        EXPECT_EQ((*outline)->getCommandCount(), 152);
    }
    EXPECT_EQ(program->decomposed[150], 2);
    EXPECT_EQ(program->decomposed[149], 1);
}

} // namespace
} // namespace PdfRender
