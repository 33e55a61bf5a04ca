// The outlines the client keeps for a document's glyphs take the room their
// commands need and no more: counted through the replaceable global
// allocation functions.
#include "GlyphOutlinePath.h"

#include "support/CountingAllocator.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace PdfRender
