// Outlines: the model's stroke mapped onto a GDI+ pen (width, caps, dashes)
// and painted over the fill.
#include "graphics/SurfaceFixture.h"

#include "Core/Exception.h"
#include "Drawing/GradientBrush.h"

namespace GraphicsTests {
namespace {

using StrokeTest = SurfaceTest;

// The cap goes in through setDashCap, yet the cap test reads its effect at the end of an undashed
// line, so the same setting has to shape line ends as well as dashes.
SmartPtr<Drawing::Stroke> stroke(float width, Drawing::LineCap cap = Drawing::LineCapButt) {
    SmartPtr<Drawing::Stroke> s(
        new Drawing::Stroke(SmartPtr<Drawing::Color>(new Drawing::RGBColor(255, 0, 0)), width));
    s->setDashCap(cap);
    return s;
}

TEST_F(StrokeTest, CapsExtendTheLineEndAsTheirShapeSays) {
    // A line of width 5 along y = 10 ending at x = 24.25; caps reach 2.5 beyond.
    struct Case {
        const char* name;
        Drawing::LineCap cap;
        bool at25_10, at26_10, at26_8, at25_8, at27_10;
    };
    const Case cases[] = {
        {"flat", Drawing::LineCapButt, false, false, false, false, false},
        {"square", Drawing::LineCapSquare, true, true, true, true, false},
        {"round", Drawing::LineCapRound, true, true, false, true, false},
        {"triangle", Drawing::LineCapTriangle, true, true, false, false, false},
    };
    for (const Case& c : cases) {
        // All cases share one bitmap. Without the clear, the square cap's ink at (26, 8) would
        // still be there when the round cap is expected to leave that pixel white.
        graphics->Clear(Gdiplus::Color(kWhite));
        context->setStroke(stroke(5.0f, c.cap));
        // GDI+ puts pixel centres on whole coordinates, so a flat end at 24.25 covers centre 24
        // but not 25. Caps reach 26.75, which takes in 25 and 26 but not 27. For the round cap,
        // (25, 8) is about 2.14 from the end point and inside the radius of 2.5, while (26, 8) is
        // about 2.66 away and outside. The triangle's half-height at x = 25 is 2.5 - 0.75 = 1.75,
        // too little to reach row 8.
        context->drawLine(4.0f, 10.0f, 24.25f, 10.0f);
        // Column 24 belongs to the line itself under every cap. It proves that something was
        // drawn, since the flat case expects no red at the other five points.
        EXPECT_EQ(pixel(24, 10), kRed) << c.name;
        EXPECT_EQ(pixel(25, 10) == kRed, c.at25_10) << c.name;
        EXPECT_EQ(pixel(26, 10) == kRed, c.at26_10) << c.name;
        EXPECT_EQ(pixel(26, 8) == kRed, c.at26_8) << c.name;
        EXPECT_EQ(pixel(25, 8) == kRed, c.at25_8) << c.name;
        EXPECT_EQ(pixel(27, 10) == kRed, c.at27_10) << c.name;
    }
}

TEST_F(StrokeTest, ZeroAndHairlineWidthsDrawOneDevicePixel) {
    // Neither width may vanish or spread: the line has to fill row 20 and leave rows 19 and 21
    // alone.
    for (float thin : {0.0f, 0.3f}) {
        graphics->Clear(Gdiplus::Color(kWhite));
        context->setStroke(stroke(thin));
        context->drawLine(2.0f, 20.0f, 40.0f, 20.0f);
        EXPECT_EQ(pixel(20, 20), kRed) << thin;
        EXPECT_EQ(pixel(20, 19), kWhite) << thin;
        EXPECT_EQ(pixel(20, 21), kWhite) << thin;
    }
}

TEST_F(StrokeTest, DashLengthsAreAbsoluteAndOddPatternsRepeat) {
    // Width 3, dashes of 6 on and 6 off from x = 4.5: on for pixels 5..10,
    // off for 11..16, on again for 17..22.
    SmartPtr<Drawing::Stroke> dashed = stroke(3.0f);
    // GDI+ counts dash patterns in pen widths, so a length of 6 at width 3 has to reach the pen as
    // 2. Passed on undivided it would draw dashes of 18, and pixels 11 to 16 would be red.
    dashed->setDashArray(Core::Vector<float>{6.0f, 6.0f});
    context->setStroke(dashed);
    context->drawLine(4.5f, 10.0f, 60.5f, 10.0f);
    EXPECT_EQ(countOtherThan(kRed, 5, 10, 10, 10), 0);
    EXPECT_EQ(countOtherThan(kWhite, 11, 10, 16, 10), 0);
    EXPECT_EQ(countOtherThan(kRed, 17, 10, 22, 10), 0);

    // 3, 6, 9 becomes 3, 6, 9, 3, 6, 9: on 3, off 6, on 9, off 3, on 6, off 9.
    SmartPtr<Drawing::Stroke> odd = stroke(3.0f);
    odd->setDashArray(Core::Vector<float>{3.0f, 6.0f, 9.0f});
    context->setStroke(odd);
    // Starting at -0.5 puts each dash boundary midway between pixel centres, so the first 3 units
    // cover exactly pixels 0, 1 and 2. The three lengths add up to 18, and on the second pass
    // drawn and blank swap: the 3 that was red at 0..2 is a gap at 18..20.
    context->drawLine(-0.5f, 30.0f, 63.5f, 30.0f);
    EXPECT_EQ(countOtherThan(kRed, 0, 30, 2, 30), 0);
    EXPECT_EQ(countOtherThan(kWhite, 3, 30, 8, 30), 0);
    EXPECT_EQ(countOtherThan(kRed, 9, 30, 17, 30), 0);
    EXPECT_EQ(countOtherThan(kWhite, 18, 30, 20, 30), 0);
    EXPECT_EQ(countOtherThan(kRed, 21, 30, 26, 30), 0);
    EXPECT_EQ(countOtherThan(kWhite, 27, 30, 35, 30), 0);
    savePng("stroke_dashes");
}

TEST_F(StrokeTest, DashesOfSixAndThreeAtWidthTwoLeaveTheirGaps) {
    // Along y = 20.5 (rows 20 and 21 covered) from x = -0.5: 6 on, 3 off.
    SmartPtr<Drawing::Stroke> dashed = stroke(2.0f);
    dashed->setDashArray(Core::Vector<float>{6.0f, 3.0f});
    context->setStroke(dashed);
    context->drawLine(-0.5f, 20.5f, 63.5f, 20.5f);
    for (int x = 0; x < 36; ++x) {
        // One period is 6 + 3 = 9 pixels, so x = 5 is red, 6 to 8 are white and 9 is red again.
        // The loop covers four whole periods, enough for a small error in the dash length to build
        // up and show.
        const bool on = x % 9 < 6;
        EXPECT_EQ(pixel(x, 20), on ? kRed : kWhite) << x;
        EXPECT_EQ(pixel(x, 21), on ? kRed : kWhite) << x;
    }
    // A width of 2 about y = 20.5 spans 19.5 to 21.5, so the centres of rows 19 and 22 lie outside
    // it along the whole line.
    EXPECT_EQ(countOtherThan(kWhite, 0, 19, 63, 19), 0);
    EXPECT_EQ(countOtherThan(kWhite, 0, 22, 63, 22), 0);
}

TEST_F(StrokeTest, OutlineIsPaintedOverTheFill) {
    context->setFill(solidFill(0, 0, 255));
    context->setStroke(stroke(3.0f));
    // The stroke straddles the edge: 1.5 either side of x = 10 is 8.5 to 11.5. Pixel 11 is
    // therefore inside the filled area as well, and would be blue if the fill were painted last.
    // On the right the stroke spans 28.5 to 31.5, which leaves pixel 32 white.
    context->drawRectangle(10.0f, 10.0f, 20.0f, 20.0f, 0.0f, 0.0f);
    EXPECT_EQ(pixel(10, 20), kRed);
    EXPECT_EQ(pixel(11, 20), kRed);
    EXPECT_EQ(pixel(20, 20), kBlue);
    EXPECT_EQ(pixel(30, 20), kRed);
    EXPECT_EQ(pixel(32, 20), kWhite);
}

TEST_F(StrokeTest, StrokeOnlyOutlinesAndLinesNeedAPen) {
    // No fill is set in this test before the first rectangle, so its inside has to stay white.
    context->setStroke(stroke(1.0f));
    context->drawRectangle(10.0f, 10.0f, 20.0f, 20.0f, 0.0f, 0.0f);
    EXPECT_EQ(pixel(10, 20), kRed);
    EXPECT_EQ(pixel(20, 20), kWhite);

    graphics->Clear(Gdiplus::Color(kWhite));
    context->setStroke(SmartPtr<Drawing::Stroke>());
    // The red fill is there to be ignored: a line has no inside, and without a stroke it must not
    // fall back on the fill's colour.
    context->setFill(solidFill(255, 0, 0));
    context->drawLine(0.0f, 5.0f, 60.0f, 5.0f);
    EXPECT_EQ(countOtherThan(kWhite, 0, 0, width - 1, height - 1), 0);
}

TEST_F(StrokeTest, StrokesWithoutASolidColourGetNoPen) {
    SmartPtr<Drawing::Brush> gradient(new Drawing::LinearGradientBrush(
        0.0f, 0.0f, 1.0f, 0.0f, Drawing::GradientUnitsObjectBoundingBox,
        Drawing::GradientSpreadPad));
    // Both strokes here have a brush but no single colour to give a pen: first a gradient, then a
    // solid brush whose colour is null. Each line is skipped without an exception, unlike a stroke
    // with a null brush, which throws.
    context->setStroke(SmartPtr<Drawing::Stroke>(new Drawing::Stroke(gradient, 1.0f, 2.0f)));
    context->drawLine(0.0f, 5.0f, 60.0f, 5.0f);
    context->setStroke(SmartPtr<Drawing::Stroke>(new Drawing::Stroke(
        SmartPtr<Drawing::Brush>(new Drawing::SolidColorBrush(SmartPtr<Drawing::Color>())), 1.0f,
        2.0f)));
    context->drawLine(0.0f, 5.0f, 60.0f, 5.0f);
    EXPECT_EQ(countOtherThan(kWhite, 0, 0, width - 1, height - 1), 0);
}

TEST_F(StrokeTest, BadStrokesThrow) {
    // setStroke accepts the null brush; the exception comes only when a draw call needs the pen.
    context->setStroke(
        SmartPtr<Drawing::Stroke>(new Drawing::Stroke(SmartPtr<Drawing::Brush>(), 1.0f, 2.0f)));
    EXPECT_THROW(context->drawLine(0.0f, 5.0f, 60.0f, 5.0f), Core::NullPointerException);
    EXPECT_EQ(countOtherThan(kWhite, 0, 0, width - 1, height - 1), 0);
}

TEST_F(StrokeTest, AnInvalidCapThrowsOnEveryCallAndNeverLeavesAHalfBuiltPen) {
    // A pen without its caps, join, mitre limit and dashes would draw a plainly
    // wrong outline on the next call: the pen is kept only once it is whole.
    SmartPtr<Drawing::Stroke> bad = stroke(2.0f, static_cast<Drawing::LineCap>(7));
    Core::Vector<float> dashes;
    dashes.push_back(4.0f);
    bad->setDashArray(dashes);
    context->setStroke(bad);
    // Repeating the calls matters: if the first failure left a pen in the cache, a later call
    // would find it and draw instead of throwing. Lines and rectangles are both tried because they
    // share that cached pen.
    for (int call = 0; call < 3; ++call) {
        EXPECT_THROW(context->drawLine(0.0f, 5.0f, 60.0f, 5.0f), Core::UnreacheableCodeException)
            << "call " << call;
        EXPECT_THROW(context->drawRectangle(5.0f, 10.0f, 30.0f, 20.0f, 0.0f, 0.0f),
                     Core::UnreacheableCodeException)
            << "call " << call;
        EXPECT_FALSE(context->cachedPen().isUsable()) << "call " << call;
    }
    EXPECT_EQ(countOtherThan(kWhite, 0, 0, width - 1, height - 1), 0);
    // A valid stroke afterwards builds and draws as usual.
    context->setStroke(stroke(2.0f));
    context->drawLine(0.0f, 5.0f, 60.0f, 5.0f);
    EXPECT_TRUE(context->cachedPen().isUsable());
    EXPECT_GT(countOtherThan(kWhite, 0, 0, width - 1, height - 1), 0);
}

} // namespace
} // namespace GraphicsTests
