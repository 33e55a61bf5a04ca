// Offscreen pattern and fragment contexts: their own bitmap and state, hash
// keys of their pixels, painting them back, and tiling them as a fill.
#include "graphics/SurfaceFixture.h"

#include "Core/Exception.h"
#include "Drawing/PatternBrush.h"
#include "graphics/GPatternRenderContext.h"

namespace GraphicsTests {
namespace {

using Drawing::GDIPLUS::GPatternRenderContext;

class PatternFragmentTest : public SurfaceTest {
protected:
    // The cast is to a reference, so a context of another type throws std::bad_cast and fails the
    // test instead of being read as a pattern context.
    static GPatternRenderContext& asPattern(const SmartPtr<Drawing::IOutputContext>& c) {
        return dynamic_cast<GPatternRenderContext&>(*c);
    }
    static ARGB tilePixel(const SmartPtr<Drawing::IOutputContext>& c, int x, int y) {
        Gdiplus::Color colour;
        // EXPECT rather than ASSERT, since gtest's fatal assertions cannot be used in a function
        // that returns a value.
        EXPECT_EQ(asPattern(c).getBitmap()->GetPixel(x, y, &colour), Gdiplus::Ok);
        return colour.GetValue();
    }
    // The rectangle runs from -100 to 900 on both axes, so its edges fall far outside the small
    // tiles used here and every tile pixel is fully covered. The fill stays set on the context
    // afterwards.
    static void fillAll(Drawing::IOutputContext& c, std::uint8_t r, std::uint8_t g,
                        std::uint8_t b) {
        c.setFill(solidFill(r, g, b));
        c.drawRectangle(-100.0f, -100.0f, 1000.0f, 1000.0f, 0.0f, 0.0f);
    }
};

TEST_F(PatternFragmentTest, FragmentBitmapIsTheTruncatedSize) {
    SmartPtr<Drawing::IOutputContext> fragment = context->createDocumentFragment(10.9f, 5.5f);
    Gdiplus::Bitmap* tile = asPattern(fragment).getBitmap();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->GetWidth(), 10u);
    EXPECT_EQ(tile->GetHeight(), 5u);
    EXPECT_EQ(tile->GetPixelFormat(), Gdiplus::PixelFormat32bppARGB);
    EXPECT_EQ(fragment->getType(), 4);

    fillAll(*fragment, 255, 0, 0);
    // Moved by (20, 30), the 10 x 5 bitmap covers x 20 to 29 and y 30 to 34; the white probes
    // below sit just past its right, bottom and left edges.
    context->setTransform(Drawing::Matrix(1.0f, 0.0f, 0.0f, 1.0f, 20.0f, 30.0f));
    context->drawDocumentFragment(fragment);
    EXPECT_EQ(countOtherThan(kRed, 20, 30, 29, 34), 0);
    EXPECT_EQ(pixel(30, 32), kWhite);
    EXPECT_EQ(pixel(25, 35), kWhite);
    EXPECT_EQ(pixel(19, 32), kWhite);
}

// Each piece of the creator's state would show if it leaked: the blue fill would paint the first
// rectangle, the shift by 5 would move the red square off (1, 1), and the 1 x 1 clip would cut
// away both probed pixels.
TEST_F(PatternFragmentTest, NewContextDoesNotInheritTheCreatorsState) {
    context->setTransform(Drawing::Matrix(1.0f, 0.0f, 0.0f, 1.0f, 5.0f, 5.0f));
    Core::Vector<SmartPtr<Drawing::Path>> clip;
    clip.add(rectPath(0.0f, 0.0f, 1.0f, 1.0f));
    context->setClip(clip);
    context->setFill(solidFill(0, 0, 255));

    SmartPtr<Drawing::IOutputContext> tile = context->createPatternOutputContext(8.0f, 8.0f);
    EXPECT_EQ(tilePixel(tile, 0, 0), 0x00000000u);           // starts transparent
    tile->drawRectangle(0.0f, 0.0f, 4.0f, 4.0f, 0.0f, 0.0f); // no fill of its own yet
    EXPECT_EQ(tilePixel(tile, 1, 1), 0x00000000u);
    tile->setFill(solidFill(255, 0, 0));
    tile->drawRectangle(0.0f, 0.0f, 4.0f, 4.0f, 0.0f, 0.0f);
    EXPECT_EQ(tilePixel(tile, 1, 1), kRed); // neither moved nor clipped away
    EXPECT_EQ(tilePixel(tile, 3, 3), kRed);
}

TEST_F(PatternFragmentTest, PaintingAFragmentHonoursClipAndMatrix) {
    SmartPtr<Drawing::IOutputContext> fragment = context->createDocumentFragment(10.0f, 10.0f);
    fillAll(*fragment, 255, 0, 0);
    Core::Vector<SmartPtr<Drawing::Path>> clip;
    // The clip is set before the matrix, so its width of 15 stays in surface pixels; doubled to
    // 30, it would let red through at (16, 10). Its height of 48 reaches well below the fragment,
    // so the white at (10, 22) is due to the fragment's own end.
    clip.add(rectPath(0.0f, 0.0f, 15.0f, 48.0f));
    context->setClip(clip);
    context->setTransform(Drawing::Matrix(2.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f));
    context->drawDocumentFragment(fragment);
    EXPECT_EQ(pixel(5, 5), kRed);
    EXPECT_EQ(pixel(14, 15), kRed);
    EXPECT_EQ(pixel(16, 10), kWhite); // clipped, though the scaled fragment reaches 20
    EXPECT_EQ(pixel(10, 22), kWhite); // the scaled fragment ends at 20
}

TEST_F(PatternFragmentTest, BadFragmentsThrowAndLeaveTheSurfaceAlone) {
    // This clip is a marker set directly on the surface: if its width is still 5 at the end,
    // neither failed call has reset or replaced it.
    graphics->SetClip(Gdiplus::RectF(0.0f, 0.0f, 5.0f, 5.0f), Gdiplus::CombineModeReplace);
    EXPECT_THROW(context->drawDocumentFragment(SmartPtr<Drawing::IOutputContext>()),
                 Core::NullPointerException);
    // A valid context that is not a pattern context, so it raises a different exception from the
    // null pointer above.
    SmartPtr<Drawing::IOutputContext> notAFragment(new GraphicsOutputContext());
    EXPECT_THROW(context->drawDocumentFragment(notAFragment), Core::UnreacheableCodeException);
    Gdiplus::RectF bounds;
    graphics->GetClipBounds(&bounds);
    EXPECT_FLOAT_EQ(bounds.Width, 5.0f);
}

TEST_F(PatternFragmentTest, HashKeyFollowsThePixels) {
    SmartPtr<Drawing::IOutputContext> a = context->createDocumentFragment(6.0f, 6.0f);
    SmartPtr<Drawing::IOutputContext> b = context->createDocumentFragment(6.0f, 6.0f);
    fillAll(*a, 10, 20, 30);
    fillAll(*b, 10, 20, 30);
    const Core::String keyA = a->getHashKey();
    EXPECT_FALSE(keyA.empty());
    EXPECT_EQ(keyA, b->getHashKey());
    b->setFill(solidFill(10, 20, 31));
    // Changes a single pixel, and its blue by only one step, from 30 to 31. The key of the other
    // fragment is then read again to show that it is repeatable.
    b->drawRectangle(2.0f, 2.0f, 1.0f, 1.0f, 0.0f, 0.0f);
    EXPECT_NE(keyA, b->getHashKey());
    EXPECT_EQ(keyA, a->getHashKey());
}

TEST_F(PatternFragmentTest, PatternFillTilesFromItsOriginWithTheTilesOwnAlpha) {
    // A 4 x 4 tile whose left half is red and right half transparent.
    SmartPtr<Drawing::IOutputContext> tile = context->createPatternOutputContext(4.0f, 4.0f);
    tile->setFill(solidFill(255, 0, 0));
    // The right half is never painted and keeps the transparent start value, so the white surface
    // shows through it.
    tile->drawRectangle(0.0f, 0.0f, 2.0f, 4.0f, 0.0f, 0.0f);

    // The brush's opacity plays no part.
    context->setFill(SmartPtr<Drawing::Brush>(new Drawing::PatternBrush(tile, 1.0f, 0.0f, 0.1f)));
    context->drawRectangle(0.0f, 0.0f, 40.0f, 8.0f, 0.0f, 0.0f);
    for (int x = 0; x < 40; ++x) {
        // With the origin at x = 1, columns 1 and 2 are red, 3 and 4 white, and so on. Adding 4
        // matters at x = 0, where -1 % 4 is -1 in C++ and would count as red; corrected, it is 3,
        // the tile's transparent last column.
        const bool red = ((x - 1) % 4 + 4) % 4 < 2;
        EXPECT_EQ(pixel(x, 3), red ? kRed : kWhite) << x;
    }
    savePng("pattern_fill");
}

// A null tile and a context of the wrong type both make drawDocumentFragment throw, but as a brush
// they must paint nothing and raise nothing. One count at the end covers both drawings.
TEST_F(PatternFragmentTest, PatternBrushWithoutATileFillsNothing) {
    context->setFill(SmartPtr<Drawing::Brush>(
        new Drawing::PatternBrush(SmartPtr<Drawing::IOutputContext>(), 0.0f, 0.0f)));
    context->drawRectangle(0.0f, 0.0f, 40.0f, 8.0f, 0.0f, 0.0f);
    SmartPtr<Drawing::IOutputContext> notATile(new GraphicsOutputContext());
    context->setFill(SmartPtr<Drawing::Brush>(new Drawing::PatternBrush(notATile, 0.0f, 0.0f)));
    context->drawRectangle(0.0f, 0.0f, 40.0f, 8.0f, 0.0f, 0.0f);
    EXPECT_EQ(countOtherThan(kWhite, 0, 0, width - 1, height - 1), 0);
}

} // namespace
} // namespace GraphicsTests
