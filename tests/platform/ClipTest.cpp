// Clips: device space, aliasing, bounds, combine modes, Clear inside the clip.

#include "PlatformTestSupport.h"

#include <functional>

namespace PlatformTests {
namespace {

using ClipTest = PlatformTest;

// The clip is set under the identity transform, so it covers device columns 10..39 and rows
// 20..59. The later translation by (-10, -20) leaves those pixels alone and changes only how they
// read in world units: device (10, 20) is now world (20, 40), which is what the bounds must
// report.
TEST_F(ClipTest, ClipStaysOnItsPixelsWhenTheTransformChangesLater) {
    Canvas c(80, 80);
    c.graphics->SetClip(RectF(10, 20, 30, 40));
    c.graphics->TranslateTransform(-10.0f, -20.0f);
    RectF bounds;
    ASSERT_EQ(c.graphics->GetClipBounds(&bounds), Ok);
    EXPECT_TRUE(bounds.Equals(RectF(20, 40, 30, 40))) << bounds.X << "," << bounds.Y;
    SolidBrush red{Color(kRed)};
    // Lands on device columns -20..79 and rows -40..59, so the fill spills over both sides of the
    // clip and covers all of it. What stays red is then exactly the clip's 30 x 40 pixels.
    c.graphics->FillRectangle(&red, -10.0f, -20.0f, 100.0f, 100.0f);
    EXPECT_EQ(c.at(10, 20), kRed);
    EXPECT_EQ(c.at(39, 59), kRed);
    EXPECT_EQ(c.at(9, 20), kWhite);
    EXPECT_EQ(c.at(40, 59), kWhite);
    EXPECT_EQ(c.at(39, 60), kWhite);
    EXPECT_EQ(countPixels(c.bitmap->GetNativeBitmap(), kRed), 30 * 40);
}

TEST_F(ClipTest, ClipIsTakenThroughTheTransformInForceWhenSet) {
    Canvas c(80, 80);
    c.graphics->ScaleTransform(2.0f, 2.0f);
    c.graphics->SetClip(RectF(5, 5, 10, 10)); // device 10..30
    // Puts world and device units back in step, so the points asked about below are device pixels.
    // The right and bottom edges are exclusive: 29 is inside and 30 is not.
    c.graphics->ResetTransform();
    EXPECT_TRUE(c.graphics->IsVisible(10.0f, 10.0f));
    EXPECT_TRUE(c.graphics->IsVisible(29.0f, 29.0f));
    EXPECT_FALSE(c.graphics->IsVisible(30.0f, 30.0f));
    EXPECT_FALSE(c.graphics->IsVisible(9.0f, 12.0f));
}

TEST_F(ClipTest, ClipIsAliasedEvenWhenSmoothing) {
    Canvas c(60, 60);
    c.graphics->SetSmoothingMode(SmoothingModeAntiAlias);
    GraphicsPath circle;
    circle.AddEllipse(10.0f, 10.0f, 40.0f, 40.0f);
    c.graphics->SetClip(&circle);
    SolidBrush black{Color(kBlack)};
    c.graphics->FillRectangle(&black, 0.0f, 0.0f, 60.0f, 60.0f); // pixel-aligned, no AA of its own
    // Counts pixels of any colour but pure black or white. The fill's own edges lie on the canvas
    // border, well outside the circle (10..50), so a grey pixel could only come from a smoothed
    // clip edge.
    int partial = 0;
    for (INT y = 0; y < 60; ++y) {
        for (INT x = 0; x < 60; ++x) {
            const ARGB p = c.at(x, y);
            partial += (p != kBlack && p != kWhite) ? 1 : 0;
        }
    }
    EXPECT_EQ(partial, 0);
    EXPECT_EQ(c.at(30, 30), kBlack);
    // Inside the ellipse's box but outside the curve: (12, 12) is about 25.5 from the centre (30,
    // 30), and the radius is 20.
    EXPECT_EQ(c.at(12, 12), kWhite);
    writePng(c.bitmap->GetNativeBitmap(), "platform_clip_aliased");
}

// Each fill runs under the clip set just before it: the same rectangle again,
// another of the same size elsewhere, a path of the same points with the other
// fill rule, and back. A clip set again equal to the one in force may be kept,
// a different one never.
TEST_F(ClipTest, EveryDrawingCallTakesTheClipSetLast) {
    Canvas c(60, 20);
    SolidBrush red{Color(kRed)};
    // Two nested squares over columns 40..59, both drawn the same way round:
    // alternate leaves the inner one out, nonzero keeps it.
    GraphicsPath holed(FillModeAlternate);
    holed.AddRectangle(RectF(40, 0, 20, 20));
    holed.AddRectangle(RectF(45, 5, 10, 10));
    GraphicsPath filled(FillModeWinding);
    filled.AddRectangle(RectF(40, 0, 20, 20));
    filled.AddRectangle(RectF(45, 5, 10, 10));
    // Each clip change is held as a function so that the loop can decide when it happens, after
    // the canvas has been wiped. The lambdas capture by reference, so the paths and the canvas
    // must outlive the table.
    const struct Step {
        const char* what;
        std::function<void()> clip;
        INT x, y;   // a pixel this step alone paints
        int inside; // pixels the clip admits
    } steps[] = {
        {"first rectangle", [&] { c.graphics->SetClip(RectF(0, 0, 10, 20)); }, 5, 10, 200},
        {"same rectangle", [&] { c.graphics->SetClip(RectF(0, 0, 10, 20)); }, 5, 10, 200},
        {"moved rectangle", [&] { c.graphics->SetClip(RectF(20, 0, 10, 20)); }, 25, 10, 200},
        {"square with a hole", [&] { c.graphics->SetClip(&holed); }, 42, 10, 20 * 20 - 10 * 10},
        {"same points, nonzero", [&] { c.graphics->SetClip(&filled); }, 50, 10, 400},
    };
    for (const Step& step : steps) {
        // Must come before the new clip is set. Clear reaches only the pixels inside the clip in
        // force, here the previous step's, and those are just the ones the previous fill painted.
        // With the order swapped, the 200 red pixels of columns 0..9 would survive into the moved
        // rectangle's count.
        c.graphics->Clear(Color(kWhite));
        step.clip();
        c.graphics->FillRectangle(&red, 0.0f, 0.0f, 60.0f, 20.0f);
        // The pixel and the count are both needed. The two rectangles admit 200 pixels each, so
        // only the pixel tells them apart. Pixel (42, 10) lies in both square clips, so there only
        // the count, 300 against 400, shows a wrong fill rule.
        EXPECT_EQ(c.at(step.x, step.y), kRed) << step.what;
        EXPECT_EQ(countPixels(c.bitmap->GetNativeBitmap(), kRed), step.inside) << step.what;
    }
}

// A rectangle of zero width admits nothing; it must not be taken as having no clip at all. The
// fill covers the whole canvas and still leaves no red pixel.
TEST_F(ClipTest, EmptyRectangleGivesEmptyClip) {
    Canvas c(20, 20);
    c.graphics->SetClip(RectF(0, 0, 0, 20));
    EXPECT_TRUE(c.graphics->IsClipEmpty());
    SolidBrush red{Color(kRed)};
    c.graphics->FillRectangle(&red, 0.0f, 0.0f, 20.0f, 20.0f);
    EXPECT_EQ(countPixels(c.bitmap->GetNativeBitmap(), kRed), 0);
}

TEST_F(ClipTest, NegativeClipSizesAreNormalised) {
    Canvas c(20, 20);
    // The corner (15, 15) with sizes of -10 spans 5..15 on both axes, so the bounds come back as
    // origin 5 and size 10.
    c.graphics->SetClip(RectF(15, 15, -10, -10));
    RectF bounds;
    c.graphics->GetClipBounds(&bounds);
    EXPECT_TRUE(bounds.Equals(RectF(5, 5, 10, 10)));
}

// Old clip: columns 0..19 (x < 20); new: columns 10..29 of a 40 x 4 canvas.
TEST_F(ClipTest, CombineModesTable) {
    enum class Via { Rect, Path, Region };
    // The same second operand is given as a rectangle, a path and a region, and each must give the
    // same pixels for a mode. A new canvas per case keeps one combination's clip and paint out of
    // the next.
    for (Via via : {Via::Rect, Via::Path, Via::Region}) {
        for (const CombineModeCover& k : kCombineModeCovers) {
            Canvas c(40, 4);
            c.graphics->SetClip(RectF(0, 0, 20, 4));
            GraphicsPath path;
            path.AddRectangle(RectF(10, 0, 20, 4));
            Region region(RectF(10, 0, 20, 4));
            switch (via) {
            case Via::Rect:
                c.graphics->SetClip(RectF(10, 0, 20, 4), k.mode);
                break;
            case Via::Path:
                c.graphics->SetClip(&path, k.mode);
                break;
            case Via::Region:
                c.graphics->SetClip(&region, k.mode);
                break;
            }
            // One check serves all three branches, since none of them looks at what SetClip
            // returns.
            ASSERT_EQ(c.graphics->GetLastStatus(), Ok);
            SolidBrush red{Color(kRed)};
            c.graphics->FillRectangle(&red, 0.0f, 0.0f, 40.0f, 4.0f);
            const int viaIndex = static_cast<int>(via);
            // One probe for each of the four column bands: 0..9 is in the old clip only, 10..19 in
            // both, 20..29 in the new one only and 30..39 in neither. An intersection, for
            // example, must paint only the probe at 15.
            EXPECT_EQ(c.at(5, 1) == kRed, k.aOnly) << k.mode << " via " << viaIndex;
            EXPECT_EQ(c.at(15, 1) == kRed, k.both) << k.mode << " via " << viaIndex;
            EXPECT_EQ(c.at(25, 1) == kRed, k.bOnly) << k.mode << " via " << viaIndex;
            EXPECT_EQ(c.at(35, 1) == kRed, k.neither) << k.mode << " via " << viaIndex;
            EXPECT_EQ(c.graphics->IsVisible(15.0f, 1.0f) != FALSE, k.both) << k.mode;
            // Exact column boundaries: 9|10, 19|20, 29|30.
            EXPECT_EQ(c.at(9, 1), c.at(5, 1));
            EXPECT_EQ(c.at(10, 1), c.at(15, 1));
            EXPECT_EQ(c.at(19, 1), c.at(15, 1));
            EXPECT_EQ(c.at(20, 1), c.at(25, 1));
            EXPECT_EQ(c.at(29, 1), c.at(25, 1));
            EXPECT_EQ(c.at(30, 1), c.at(35, 1));
        }
    }
}

TEST_F(ClipTest, RegionClipUsesThePathFillModeAndTheCurrentTransform) {
    Canvas c(60, 60);
    GraphicsPath ring; // alternate: the inner square is a hole
    ring.AddRectangle(RectF(0, 0, 20, 20));
    ring.AddRectangle(RectF(5, 5, 10, 10));
    Region region(&ring);
    // The region is in world units until SetClip takes it through this scale: the outer square
    // 0..20 becomes device 0..40 and the hole 5..15 becomes 10..30. The probes at 4 and 35 fall on
    // the rim, on either side of the hole, and 45 is beyond it.
    c.graphics->ScaleTransform(2.0f, 2.0f);
    c.graphics->SetClip(&region, CombineModeReplace);
    c.graphics->ResetTransform();
    SolidBrush red{Color(kRed)};
    c.graphics->FillRectangle(&red, 0.0f, 0.0f, 60.0f, 60.0f);
    EXPECT_EQ(c.at(4, 4), kRed);
    EXPECT_EQ(c.at(20, 20), kWhite) << "hole, scaled by 2";
    EXPECT_EQ(c.at(35, 35), kRed);
    EXPECT_EQ(c.at(45, 45), kWhite);
}

TEST_F(ClipTest, ARegionSetAgainTakesItsChangesAndTheTransformInForce) {
    // Setting one region again and again reuses the clip made from it: that
    // must follow the region's own changes and the transform of each call.
    Canvas c(60, 60);
    Region region(RectF(0, 0, 40, 40));
    c.graphics->SetClip(&region, CombineModeReplace);
    EXPECT_TRUE(c.graphics->IsVisible(30.0f, 30.0f));
    // Changes the region object after it has served as a clip. The next SetClip must see 0..20, so
    // (30, 30) drops out while (19, 19) stays.
    region.Intersect(RectF(0, 0, 20, 20));
    c.graphics->SetClip(&region, CombineModeReplace);
    EXPECT_FALSE(c.graphics->IsVisible(30.0f, 30.0f));
    EXPECT_TRUE(c.graphics->IsVisible(19.0f, 19.0f));
    // The region itself is unchanged here, only the transform: 0..20 now lands on device 25..45,
    // which swaps the answers for the two probes.
    c.graphics->TranslateTransform(25.0f, 25.0f);
    c.graphics->SetClip(&region, CombineModeReplace);
    c.graphics->ResetTransform();
    EXPECT_TRUE(c.graphics->IsVisible(30.0f, 30.0f));
    EXPECT_FALSE(c.graphics->IsVisible(19.0f, 19.0f));
    // Intersected with itself: the same pixels.
    c.graphics->SetClip(&region, CombineModeReplace);
    c.graphics->SetClip(&region, CombineModeIntersect);
    SolidBrush red{Color(kRed)};
    c.graphics->FillRectangle(&red, 0.0f, 0.0f, 60.0f, 60.0f);
    EXPECT_EQ(countPixels(c.bitmap->GetNativeBitmap(), kRed), 20 * 20);
}

TEST_F(ClipTest, ClearReplacesOnlyPixelsInsideTheClipAndIgnoresTheTransform) {
    Canvas c(30, 30);
    SolidBrush red{Color(kRed)};
    c.graphics->FillRectangle(&red, 0.0f, 0.0f, 30.0f, 30.0f);
    c.graphics->SetClip(RectF(5, 5, 10, 10));
    // Set after the clip, so the clip stays on device pixels 5..14. The scale must not affect
    // Clear either: (14, 14) changes and (15, 15) keeps its red.
    c.graphics->ScaleTransform(3.0f, 3.0f);
    ASSERT_EQ(c.graphics->Clear(Color(0x80, 0x00, 0x00, 0xFF)), Ok);
    // No blending: the translucent colour replaces red.
    EXPECT_EQ(c.at(5, 5), 0x800000FFu);
    EXPECT_EQ(c.at(14, 14), 0x800000FFu);
    EXPECT_EQ(c.at(15, 15), kRed);
    EXPECT_EQ(c.at(4, 10), kRed);

    c.graphics->ResetTransform();
    // The two squares do not overlap, so the exclusive-or admits both, 5..14 and 20..24, and
    // leaves the gap at 17 alone. The transform has to be reset first: scaled by 3, the new square
    // would start at 60, off the 30-pixel canvas.
    c.graphics->SetClip(RectF(20, 20, 5, 5), CombineModeXor); // mask form
    c.graphics->Clear(Color(kBlack));
    EXPECT_EQ(c.at(22, 22), kBlack);
    EXPECT_EQ(c.at(10, 10), kBlack);
    EXPECT_EQ(c.at(17, 17), kRed);
}

TEST_F(ClipTest, ClearOnOpaqueFormatDropsAlpha) {
    Canvas c(4, 4, PixelFormat24bppRGB);
    c.graphics->Clear(Color(0x10, 0x20, 0x40, 0x80));
    // The alpha of 0x10 reads back as 0xFF, and the colour bytes are stored as given, not dimmed
    // by that alpha.
    EXPECT_EQ(c.at(1, 1), 0xFF204080u);
}

TEST_F(ClipTest, ResetClipAndSaveRestoreOfAClip) {
    Canvas c(20, 20);
    c.graphics->SetClip(RectF(0, 0, 5, 5));
    // The saved state includes the clip, so Restore must undo the union made after it: (12, 12)
    // disappears again and (2, 2) remains.
    const GraphicsState s = c.graphics->Save();
    c.graphics->SetClip(RectF(10, 10, 5, 5), CombineModeUnion);
    EXPECT_TRUE(c.graphics->IsVisible(12.0f, 12.0f));
    c.graphics->Restore(s);
    EXPECT_FALSE(c.graphics->IsVisible(12.0f, 12.0f));
    EXPECT_TRUE(c.graphics->IsVisible(2.0f, 2.0f));
    // Without a clip, visibility is still bounded by the surface: x = 25 is outside a canvas 20
    // pixels wide.
    c.graphics->ResetClip();
    EXPECT_TRUE(c.graphics->IsVisible(12.0f, 12.0f));
    EXPECT_FALSE(c.graphics->IsVisible(25.0f, 2.0f)) << "outside the surface";
}

} // namespace
} // namespace PlatformTests
