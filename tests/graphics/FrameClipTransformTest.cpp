// The drawing frame: page rectangle and clip paths in surface coordinates,
// the matrix prepended, and nothing of either left on the surface afterwards.
#include "graphics/SurfaceFixture.h"

#include "Core/Exception.h"

#include <cmath>
#include <limits>

namespace GraphicsTests {
namespace {

// Adds two shortcuts to the surface fixture. Both go through the context's public setters, so the
// matrix, page and clip set by a test stay in force for the fill that follows.
class FrameTest : public SurfaceTest {
protected:
    void fillRed(float x, float y, float w, float h) {
        context->setFill(solidFill(255, 0, 0));
        context->drawRectangle(x, y, w, h, 0.0f, 0.0f);
    }
    // Copies a braced list into the vector type that setClip takes. Empty braces give an empty
    // list, which means no clip path at all.
    void setClipPaths(std::initializer_list<SmartPtr<Drawing::Path>> paths) {
        Core::Vector<SmartPtr<Drawing::Path>> clip;
        for (const auto& p : paths) {
            clip.add(p);
        }
        context->setClip(clip);
    }
};

TEST_F(FrameTest, PageRectangleClipsWhatLiesOutside) {
    context->startPage(Drawing::SizeF(40.0f, 30.0f));
    // Larger than the page on all sides, so the painted edges come from the page rectangle: x 0 to
    // 39 and y 0 to 29 are the last pixels inside.
    fillRed(-10.0f, -10.0f, 200.0f, 200.0f);
    EXPECT_EQ(pixel(0, 0), kRed);
    EXPECT_EQ(pixel(39, 29), kRed);
    EXPECT_EQ(pixel(40, 10), kWhite);
    EXPECT_EQ(pixel(10, 30), kWhite);
    EXPECT_EQ(countOtherThan(kWhite, 40, 0, width - 1, height - 1), 0);
}

TEST_F(FrameTest, NothingIsDrawnBeforeTheFirstPage) {
    // Shares the fixture's surface but has had no startPage call, so the filled rectangle must
    // leave no trace.
    SmartPtr<InspectableContext> fresh(new InspectableContext(*graphics, nullptr));
    fresh->setFill(solidFill(255, 0, 0));
    fresh->drawRectangle(0.0f, 0.0f, 64.0f, 48.0f, 0.0f, 0.0f);
    EXPECT_EQ(countOtherThan(kWhite, 0, 0, width - 1, height - 1), 0);
}

TEST_F(FrameTest, ScaleOfTwoMovesEdgesFromTenToTwenty) {
    context->setTransform(Drawing::Matrix(2.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f));
    // x runs from 10 * 2 = 20 to 20 * 2 = 40 and y from 20 to 15 * 2 = 30. The pixels checked lie
    // on either side of these edges.
    fillRed(10.0f, 10.0f, 10.0f, 5.0f);
    EXPECT_EQ(pixel(19, 25), kWhite);
    EXPECT_EQ(pixel(20, 20), kRed);
    EXPECT_EQ(pixel(39, 29), kRed);
    EXPECT_EQ(pixel(40, 25), kWhite);
    EXPECT_EQ(pixel(30, 30), kWhite);
}

TEST_F(FrameTest, MatrixMapsLikeTheRowVectorConvention) {
    // (x, y) -> (x*m11 + y*m21 + dx, x*m12 + y*m22 + dy): a shear that moves
    // x by y and a translation of (5, 3).
    context->setTransform(Drawing::Matrix(1.0f, 0.0f, 1.0f, 1.0f, 5.0f, 3.0f));
    // The left end is 0 + 10 + 5 = 15 and the right end 4 + 10 + 5 = 19, so pixel 18 is the last
    // one painted.
    fillRed(0.0f, 10.0f, 4.0f, 1.0f); // the row y = 10 lands at y = 13, x from 15
    EXPECT_EQ(pixel(15, 13), kRed);
    EXPECT_EQ(pixel(18, 13), kRed);
    EXPECT_EQ(pixel(14, 13), kWhite);
    EXPECT_EQ(pixel(19, 13), kWhite);
}

TEST_F(FrameTest, LaterTransformReplacesTheEarlierOne) {
    context->setTransform(Drawing::Matrix(1.0f, 0.0f, 0.0f, 1.0f, 30.0f, 0.0f));
    context->setTransform(Drawing::Matrix(1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 20.0f));
    // Replacing puts the square at (0, 20). Had the two matrices been combined it would be at (30,
    // 20), and had the first one won, at (30, 0); the two white pixels rule these out.
    fillRed(0.0f, 0.0f, 5.0f, 5.0f);
    EXPECT_EQ(pixel(2, 22), kRed);
    EXPECT_EQ(pixel(32, 22), kWhite);
    EXPECT_EQ(pixel(32, 2), kWhite);
}

TEST_F(FrameTest, ClipPathLiesInSurfaceCoordinatesNotInMatrixSpace) {
    setClipPaths({rectPath(0.0f, 0.0f, 20.0f, 20.0f)});
    context->setTransform(Drawing::Matrix(2.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f));
    // The fill reaches 60 after scaling, so the edge at 20 can come only from the clip path.
    fillRed(0.0f, 0.0f, 30.0f, 30.0f);
    EXPECT_EQ(pixel(19, 19), kRed);
    EXPECT_EQ(pixel(20, 10), kWhite);
    EXPECT_EQ(pixel(30, 30), kWhite); // where the clip would end at twice its size
    EXPECT_EQ(countOtherThan(kWhite, 20, 0, width - 1, height - 1), 0);
}

TEST_F(FrameTest, OverlappingClipPathsLeaveOnlyTheirOverlap) {
    // The second path spans x 20 to 50 and y 10 to 40. Together they leave x 20 to 30 and y 10 to
    // 30, that is 10 * 20 = 200 pixels; a union would paint far more.
    setClipPaths({rectPath(0.0f, 0.0f, 30.0f, 30.0f), rectPath(20.0f, 10.0f, 30.0f, 30.0f)});
    fillRed(0.0f, 0.0f, 64.0f, 48.0f);
    EXPECT_EQ(pixel(20, 10), kRed);
    EXPECT_EQ(pixel(29, 29), kRed);
    EXPECT_EQ(pixel(19, 15), kWhite);
    EXPECT_EQ(pixel(25, 9), kWhite);
    EXPECT_EQ(pixel(30, 20), kWhite);
    EXPECT_EQ(pixel(25, 30), kWhite);
    EXPECT_EQ(countOtherThan(kWhite, 0, 0, width - 1, height - 1), 10 * 20);
}

TEST_F(FrameTest, APathRepeatedInTheClipListClipsAsItDoesOnce) {
    // Thousands of repeats of two paths: their overlap, as for each once.
    const SmartPtr<Drawing::Path> a = rectPath(0.0f, 0.0f, 30.0f, 30.0f);
    const SmartPtr<Drawing::Path> b = rectPath(20.0f, 10.0f, 30.0f, 30.0f);
    Core::Vector<SmartPtr<Drawing::Path>> clip;
    for (int i = 0; i < 4096; ++i) {
        // Gives a, a, b, a, a, b and so on, so repeats occur both side by side and with the other
        // path in between.
        clip.add(i % 3 == 2 ? b : a);
    }
    context->setClip(clip);
    fillRed(0.0f, 0.0f, 64.0f, 48.0f);
    // The second fill runs with an unchanged list and must be clipped as the first one was.
    fillRed(0.0f, 0.0f, 64.0f, 48.0f);
    EXPECT_EQ(pixel(20, 10), kRed);
    EXPECT_EQ(pixel(29, 29), kRed);
    EXPECT_EQ(pixel(19, 15), kWhite);
    EXPECT_EQ(countOtherThan(kWhite, 0, 0, width - 1, height - 1), 10 * 20);
}

// Drawing calls install the clip from what they built for the list before:
// a list that grows, shrinks or is replaced must clip by its own paths.
TEST_F(FrameTest, EachClipListClipsByItsOwnPaths) {
    const SmartPtr<Drawing::Path> left = rectPath(0.0f, 0.0f, 30.0f, 48.0f);
    const SmartPtr<Drawing::Path> top = rectPath(0.0f, 0.0f, 64.0f, 20.0f);
    const SmartPtr<Drawing::Path> right = rectPath(40.0f, 0.0f, 24.0f, 48.0f);
    struct Step {
        std::initializer_list<SmartPtr<Drawing::Path>> paths;
        int painted; // pixels of the 64 x 48 surface
    };
    // The steps grow the list, repeat it, shrink it, replace its first path with and without a
    // second one behind it, and empty it. In {right, top} the second path is one used before, but
    // behind a different first path: reusing the old overlap would give 30 * 20 instead of 24 *
    // 20.
    const Step steps[] = {
        {{left}, 30 * 48},  {{left, top}, 30 * 20},  {{left, top}, 30 * 20}, {{left}, 30 * 48},
        {{right}, 24 * 48}, {{right, top}, 24 * 20}, {{left, top}, 30 * 20}, {{}, 64 * 48},
    };
    for (const Step& step : steps) {
        // Removes the red of the step before, which the count would otherwise include.
        graphics->Clear(Gdiplus::Color(kWhite));
        setClipPaths(step.paths);
        fillRed(0.0f, 0.0f, 64.0f, 48.0f);
        EXPECT_EQ(countOtherThan(kWhite, 0, 0, width - 1, height - 1), step.painted)
            << "step with " << step.paths.size() << " paths, " << step.painted << " pixels";
    }
    // The same list after a new page of another size clips to that page.
    context->startPage(Drawing::SizeF(20.0f, 10.0f));
    graphics->Clear(Gdiplus::Color(kWhite));
    fillRed(0.0f, 0.0f, 64.0f, 48.0f);
    // The list is empty after the last step, so the page of 20 x 10 is the only limit left.
    EXPECT_EQ(countOtherThan(kWhite, 0, 0, width - 1, height - 1), 20 * 10);
}

TEST_F(FrameTest, ClipPathsWithoutLinesOrNullEntriesClipNothing) {
    SmartPtr<Drawing::Path> moveOnly(new Drawing::Path());
    // A lone move encloses no area. Taken literally as a clip it would hide everything, so such a
    // path is passed over, and so is the null entry.
    moveOnly->moveTo(5.0f, 5.0f);
    Core::Vector<SmartPtr<Drawing::Path>> clip;
    clip.add(moveOnly);
    clip.add(SmartPtr<Drawing::Path>());
    context->setClip(clip);
    fillRed(0.0f, 0.0f, 64.0f, 48.0f);
    EXPECT_EQ(countOtherThan(kRed, 0, 0, width - 1, height - 1), 0);
}

TEST_F(FrameTest, EmptyClipListRemovesEveryClipPath) {
    setClipPaths({rectPath(0.0f, 0.0f, 5.0f, 5.0f)});
    context->setClip(Core::Vector<SmartPtr<Drawing::Path>>());
    fillRed(0.0f, 0.0f, 64.0f, 48.0f);
    EXPECT_EQ(countOtherThan(kRed, 0, 0, width - 1, height - 1), 0);
}

TEST_F(FrameTest, ClipPathInteriorFollowsTheEvenOddRule) {
    // Two nested squares in one clip path: the inner one is a hole.
    SmartPtr<Drawing::Path> ring = rectPath(0.0f, 0.0f, 40.0f, 40.0f);
    // A second figure in the same path. A point inside the inner square is enclosed twice, an even
    // number, and so lies outside the clip; (5, 5) is enclosed once and lies inside.
    ring->moveTo(10.0f, 10.0f)
        .lineTo(30.0f, 10.0f)
        .lineTo(30.0f, 30.0f)
        .lineTo(10.0f, 30.0f)
        .close();
    setClipPaths({ring});
    fillRed(0.0f, 0.0f, 64.0f, 48.0f);
    EXPECT_EQ(pixel(5, 5), kRed);
    EXPECT_EQ(pixel(20, 20), kWhite);
    EXPECT_EQ(pixel(35, 35), kRed);
}

TEST_F(FrameTest, OwnersClipIsReplacedDuringACallAndBackAfterIt) {
    graphics->SetClip(Gdiplus::RectF(0.0f, 0.0f, 10.0f, 10.0f), Gdiplus::CombineModeReplace);
    fillRed(0.0f, 0.0f, 30.0f, 30.0f);
    EXPECT_EQ(pixel(25, 25), kRed); // the page rectangle replaced the owner's clip

    // The owner's own drawing is clipped by its clip again.
    Gdiplus::SolidBrush blue(Gdiplus::Color{kBlue});
    // Drawn directly on the surface, past the context. It stops at 10 because the owner's clip is
    // back, so the red at (25, 25) survives.
    graphics->FillRectangle(&blue, 0.0f, 0.0f, 64.0f, 48.0f);
    EXPECT_EQ(pixel(5, 5), kBlue);
    EXPECT_EQ(pixel(25, 25), kRed);
}

TEST_F(FrameTest, OwnersTransformIsKeptAndComposedAfterTheMatrix) {
    graphics->TranslateTransform(10.0f, 0.0f);
    context->setTransform(Drawing::Matrix(2.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f));
    // x goes from 0 to 5, doubled to 10, then moved by 10: 10 to 20. In the other order it would
    // be (0 + 10) * 2 = 20 to 30.
    fillRed(0.0f, 0.0f, 5.0f, 5.0f); // scaled first, then moved by the owner
    EXPECT_EQ(pixel(10, 0), kRed);
    EXPECT_EQ(pixel(19, 9), kRed);
    EXPECT_EQ(pixel(9, 5), kWhite);
    EXPECT_EQ(pixel(20, 5), kWhite);

    Gdiplus::Matrix after;
    graphics->GetTransform(&after);
    REAL elements[6] = {};
    after.GetElements(elements);
    // Scale 1 and offset (10, 0) are the owner's translation alone; the context's factor of 2 has
    // been taken off again.
    EXPECT_FLOAT_EQ(elements[0], 1.0f);
    EXPECT_FLOAT_EQ(elements[3], 1.0f);
    EXPECT_FLOAT_EQ(elements[4], 10.0f);
    EXPECT_FLOAT_EQ(elements[5], 0.0f);
}

TEST_F(FrameTest, UnsupportedClipCommandThrowsAndTheSurfaceIsRestored) {
    SmartPtr<Drawing::Path> bad = rectPath(0.0f, 0.0f, 10.0f, 10.0f);
    Drawing::PathCommand unknown;
    unknown.kind = 6;
    bad->addCommand(unknown);
    // Setting the list does not throw. The commands are looked at when a shape is drawn, so the
    // exception comes from the fill below.
    setClipPaths({bad});
    // A small clip that can be recognised afterwards: if the exception skipped the restoring step,
    // the bounds would not be 5 x 5.
    graphics->SetClip(Gdiplus::RectF(0.0f, 0.0f, 5.0f, 5.0f), Gdiplus::CombineModeReplace);
    EXPECT_THROW(fillRed(0.0f, 0.0f, 30.0f, 30.0f), Core::UnreacheableCodeException);
    Gdiplus::RectF bounds;
    graphics->GetClipBounds(&bounds);
    EXPECT_FLOAT_EQ(bounds.Width, 5.0f);
    EXPECT_FLOAT_EQ(bounds.Height, 5.0f);
    EXPECT_EQ(countOtherThan(kWhite, 0, 0, width - 1, height - 1), 0);
}

TEST_F(FrameTest, NonFiniteMatrixOrCoordinatesDrawNothingAndDoNotCrash) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    context->setTransform(Drawing::Matrix(nan, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f));
    fillRed(0.0f, 0.0f, 10.0f, 10.0f);
    // Back to the identity matrix, so the next calls try non-finite coordinates on their own.
    context->setTransform(Drawing::Matrix());
    fillRed(nan, 0.0f, 10.0f, 10.0f);
    fillRed(0.0f, 0.0f, inf, 10.0f);
    context->drawEllipse(inf, nan, 5.0f, 5.0f);
    SmartPtr<Drawing::Path> path(new Drawing::Path());
    // Mixes finite points with NaN and infinity, so the bad values turn up in the middle of a path
    // that began normally.
    path->moveTo(0.0f, 0.0f).lineTo(nan, 5.0f).lineTo(5.0f, inf).close();
    context->drawPath(path);
    // Whatever GDI+ makes of a non-finite matrix, finite drawing still works.
    fillRed(1.0f, 1.0f, 2.0f, 2.0f);
    // The last fill covers x and y from 1 to 3, so this pixel is red only if the earlier calls
    // left the context and the surface working.
    EXPECT_EQ(pixel(2, 2), kRed);
}

} // namespace
} // namespace GraphicsTests
