// Where strokes land: thin pens, caps, dashes, mitres, transformed pens.

#include "PlatformTestSupport.h"

namespace PlatformTests {
namespace {

using StrokeTest = PlatformTest;

// Leftmost and rightmost painted columns of a row (-1 when none).
std::pair<INT, INT> rowExtent(Canvas& c, INT y) {
    // first is set once and last moves with every painted pixel, so gaps between them go
    // unnoticed. Any colour other than white counts, faded pixels included.
    INT first = -1, last = -1;
    for (INT x = 0; x < static_cast<INT>(c.bitmap->GetWidth()); ++x) {
        if (c.at(x, y) != kWhite) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    return {first, last};
}

// Counts the painted pixels of column x, whether or not they are adjacent.
int paintedRows(Canvas& c, INT x) {
    int n = 0;
    for (INT y = 0; y < static_cast<INT>(c.bitmap->GetHeight()); ++y) {
        n += c.at(x, y) != kWhite ? 1 : 0;
    }
    return n;
}

TEST_F(StrokeTest, ThinPensDrawOneDevicePixel) {
    struct Case {
        REAL width;
        REAL scale;
        Unit unit;
        int rows; // rows painted by a horizontal line
    };
    // World widths grow with the scale and pixel widths do not: 1.0 at scale 3 covers 3 rows,
    // while 2.0 pixels at scale 4 covers 2. Anything thinner than a pixel, such as 0.1 at scale 4,
    // still paints one row.
    const Case cases[] = {
        {0.0f, 1.0f, UnitWorld, 1}, {0.0f, 5.0f, UnitWorld, 1}, {0.3f, 1.0f, UnitWorld, 1},
        {0.1f, 4.0f, UnitWorld, 1}, {1.0f, 1.0f, UnitWorld, 1}, {1.5f, 1.0f, UnitWorld, 1},
        {3.0f, 1.0f, UnitWorld, 3}, {1.0f, 3.0f, UnitWorld, 3}, {2.0f, 4.0f, UnitPixel, 2},
        {0.5f, 4.0f, UnitPixel, 1},
    };
    for (const Case& k : cases) {
        Canvas c(64, 64);
        c.graphics->ScaleTransform(k.scale, k.scale);
        Pen pen(Color(kBlack), k.width, k.unit);
        // Dividing by the scale keeps the line on device row 10 and its end at device x = 50. The
        // start moves to at most x = 5, so column 30 is always crossed.
        ASSERT_EQ(
            c.graphics->DrawLine(&pen, 1.0f, 10.0f / k.scale, 50.0f / k.scale, 10.0f / k.scale),
            Ok);
        EXPECT_EQ(paintedRows(c, 30), k.rows) << k.width << " x" << k.scale << " unit " << k.unit;
        EXPECT_EQ(c.at(30, 10), kBlack) << "crisp, not faded";
    }
}

TEST_F(StrokeTest, UnitRectangleOutlineCoversTwoByTwo) {
    Canvas c(8, 8);
    Pen pen(Color(kBlack), 1.0f);
    c.graphics->DrawRectangle(&pen, 2.0f, 2.0f, 1.0f, 1.0f);
    // The edges run along columns 2 and 3 and rows 2 and 3, so the four corner pixels are the
    // whole outline.
    EXPECT_EQ(countPixels(c.bitmap->GetNativeBitmap(), kBlack), 4);
    EXPECT_EQ(c.at(2, 2), kBlack);
    EXPECT_EQ(c.at(3, 3), kBlack);
}

// A line of width 6 on y = 20, ends at 9.6 and 30.4 (no pixel centre on an edge).
// Columns reached on row 20 (the axis) and row 18 (two units off it).
TEST_F(StrokeTest, CapsTable) {
    struct Case {
        LineCap cap;
        INT startAxis, startOff, endAxis, endOff;
    };
    // Pixel centres lie on whole coordinates and the half width is 3. Flat ends at 9.6 and 30.4
    // give columns 10 and 30; a square cap reaches 6.6, so 7. Two units off the axis a round cap
    // extends sqrt(9 - 4) = 2.24, to 7.36, so column 8, and a triangle extends 1, to 8.6, so
    // column 9.
    const Case cases[] = {
        {LineCapFlat, 10, 10, 30, 30},
        {LineCapSquare, 7, 7, 33, 33},
        {LineCapRound, 7, 8, 33, 32},
        {LineCapTriangle, 7, 9, 33, 31}, // apex w/2 beyond the end
    };
    for (const Case& k : cases) {
        // One end gets the cap while the other stays flat, so the fixed checks of 30 and 10 show
        // that a cap doesn't affect the opposite end.
        for (bool atStart : {true, false}) {
            Canvas c(48, 40);
            Pen pen(Color(kBlack), 6.0f);
            pen.SetLineCap(atStart ? k.cap : LineCapFlat, atStart ? LineCapFlat : k.cap,
                           DashCapFlat);
            c.graphics->DrawLine(&pen, 9.6f, 20.0f, 30.4f, 20.0f);
            const auto axis = rowExtent(c, 20), off = rowExtent(c, 18);
            if (atStart) {
                EXPECT_EQ(axis.first, k.startAxis) << "start cap " << k.cap;
                EXPECT_EQ(off.first, k.startOff) << "start cap " << k.cap;
                EXPECT_EQ(axis.second, 30);
            } else {
                EXPECT_EQ(axis.second, k.endAxis) << "end cap " << k.cap;
                EXPECT_EQ(off.second, k.endOff) << "end cap " << k.cap;
                EXPECT_EQ(axis.first, 10);
            }
        }
    }
}

// Row 10 of a line from x = 0.25 with width 2: a string of painted columns.
std::string dashRow(Canvas& c, INT y, INT count) {
    std::string s;
    for (INT x = 0; x < count; ++x) {
        s += c.at(x, y) != kWhite ? '#' : '.';
    }
    return s;
}

TEST_F(StrokeTest, DashLengthsAndOffsetAreInPenWidths) {
    struct Case {
        std::vector<REAL> dashes;
        REAL offset;
        const char* row;
    };
    // Lengths are multiplied by the width 2. {3, 1} gives 6 on and 2 off: the first dash runs from
    // 0.25 to 6.25, columns 1 to 6, and the next starts at 8.25, column 9. Offset 1 skips 2 units
    // into the pattern, so the first dash ends at 4.25, column 4.
    const Case cases[] = {
        {{3.0f, 1.0f}, 0.0f, ".######..######..####"},
        {{3.0f, 1.0f}, 1.0f, ".####..######..######"},
        {{1.0f}, 0.0f, ".##..##..##..##..##.."}, // odd count repeats
        {{0.5f, 1.5f}, 0.0f, ".#...#...#...#...#..."},
    };
    for (const Case& k : cases) {
        Canvas c(40, 20);
        Pen pen(Color(kBlack), 2.0f);
        ASSERT_EQ(pen.SetDashPattern(k.dashes.data(), static_cast<INT>(k.dashes.size())), Ok);
        pen.SetDashOffset(k.offset);
        EXPECT_EQ(pen.GetDashStyle(), DashStyleCustom);
        c.graphics->DrawLine(&pen, 0.25f, 10.0f, 39.0f, 10.0f);
        EXPECT_EQ(dashRow(c, 10, 21), k.row) << k.dashes.size() << " offset " << k.offset;
        EXPECT_EQ(dashRow(c, 9, 21), k.row) << "both rows of the 2-wide pen";
    }
    Pen pen(Color(kBlack), 2.0f);
    // A zero length is refused, and the new pen keeps the style it had before the call.
    const REAL bad[] = {1.0f, 0.0f};
    EXPECT_EQ(pen.SetDashPattern(bad, 2), InvalidParameter);
    EXPECT_EQ(pen.GetDashStyle(), DashStyleSolid) << "refused pattern leaves the pen solid";
}

TEST_F(StrokeTest, RoundDashCapsStayWithinTheDash) {
    // Width 4, dash 3 x 4 = 12, gap 4; the second dash spans x 16.25 .. 28.25.
    for (DashCap cap : {DashCapFlat, DashCapRound, DashCapTriangle}) {
        Canvas c(60, 40);
        Pen pen(Color(kBlack), 4.0f);
        pen.SetLineCap(LineCapFlat, LineCapFlat, cap);
        const REAL dashes[] = {3.0f, 1.0f};
        pen.SetDashPattern(dashes, 2);
        c.graphics->DrawLine(&pen, 0.25f, 20.5f, 59.0f, 20.5f);
        // Columns 14 to 30 hold the second dash alone: the first ends at 12.25 and the third
        // starts at 32.25.
        auto extentIn = [&](INT y) {
            INT first = -1, last = -1;
            for (INT x = 14; x < 31; ++x) {
                if (c.at(x, y) != kWhite) {
                    first = first < 0 ? x : first;
                    last = x;
                }
            }
            return std::make_pair(first, last);
        };
        // The axis is at y = 20.5, so row 20 lies 0.5 off it and row 19 lies 1.5 off. With half
        // width 2 the triangle ends at 28.25 - 0.5 = 27.75 on row 20, column 27. The round end on
        // row 19 is drawn in by 2 - sqrt(4 - 2.25) = 0.68, to 27.57, also column 27.
        const auto nearAxis = extentIn(20), offAxis = extentIn(19);
        EXPECT_EQ(nearAxis.first, 17) << cap;
        if (cap == DashCapTriangle) {
            EXPECT_EQ(nearAxis.second, 27) << "the point reaches 28.25 only on the axis";
        } else {
            EXPECT_EQ(nearAxis.second, 28) << cap;
        }
        if (cap == DashCapFlat) {
            EXPECT_EQ(offAxis.second, 28);
        } else {
            EXPECT_LT(offAxis.second, 28)
                << "rounded or pointed ends, inside the nominal dash " << cap;
            EXPECT_GE(offAxis.first, 17);
        }
        EXPECT_EQ(c.at(15, 20), kWhite) << "gap keeps its length " << cap;
        EXPECT_EQ(c.at(29, 20), kWhite) << cap;
    }
}

TEST_F(StrokeTest, MitreOverTheLimitIsClippedNotBevelled) {
    // A 28-degree corner at (50, 40): mitre ratio 4.13, inner corner at x 41.73,
    // bevel reaches 50.49, full mitre 58.27. Limit 3 clips at 41.73 + 12 = 53.73.
    struct Case {
        LineJoin join;
        REAL limit;
        INT reach; // last painted column on the axis row 40
    };
    // The ratio 4.13 is over limit 3 and under limit 10. LineJoinMiter over its limit is cut at
    // limit times width, 3 x 4 = 12, past the inner corner, while LineJoinMiterClipped falls back
    // to the bevel.
    const Case cases[] = {{LineJoinMiter, 3.0f, 53},
                          {LineJoinMiter, 10.0f, 58},
                          {LineJoinMiterClipped, 3.0f, 50},
                          {LineJoinBevel, 10.0f, 50}};
    for (const Case& k : cases) {
        Canvas c(70, 80);
        Pen pen(Color(kBlack), 4.0f);
        pen.SetLineJoin(k.join);
        pen.SetMiterLimit(k.limit);
        GraphicsPath path;
        path.AddLine(10.0f, 50.0f, 50.0f, 40.0f);
        // Starts at the previous end point, so both lines form one figure with a join at (50, 40)
        // instead of two separate ends.
        path.AddLine(50.0f, 40.0f, 10.0f, 30.0f);
        c.graphics->DrawPath(&pen, &path);
        EXPECT_EQ(rowExtent(c, 40).second, k.reach) << k.join << " limit " << k.limit;
    }
    Pen pen(Color(kBlack), 1.0f);
    // A limit below 1 is raised to 1.
    pen.SetMiterLimit(0.25f);
    EXPECT_FLOAT_EQ(pen.GetMiterLimit(), 1.0f);
}

TEST_F(StrokeTest, NonUniformScaleGivesAnEllipticalPen) {
    Canvas c(60, 60);
    c.graphics->ScaleTransform(1.0f, 4.0f);
    Pen pen(Color(kBlack), 2.0f);
    c.graphics->DrawLine(&pen, 5.0f, 2.5f, 40.0f, 2.5f);   // horizontal: 8 px thick
    c.graphics->DrawLine(&pen, 50.0f, 5.0f, 50.0f, 14.0f); // vertical: 2 px wide
    // Column 20 meets just the horizontal line, centred on device y = 10 and reaching 4 pixels
    // either way. Row 40 meets just the vertical one, which spans device y 20 to 56.
    EXPECT_EQ(paintedRows(c, 20), 8);
    EXPECT_EQ(rowExtent(c, 40), std::make_pair(49, 50));
}

TEST_F(StrokeTest, TranslucentPenPaintsOverlapsOnce) {
    Canvas c(40, 20);
    Pen pen(Color(128, 0, 0, 0), 6.0f);
    pen.SetLineCap(LineCapSquare, LineCapTriangle, DashCapFlat);
    GraphicsPath path;
    path.AddLine(5.0f, 10.0f, 20.0f, 10.0f);
    path.AddLine(20.0f, 10.0f, 20.0f, 2.0f);
    pen.SetLineJoin(LineJoinMiter);
    c.graphics->DrawPath(&pen, &path);
    // A pixel inside the first segment, away from cap and join, serves as the reference. Black at
    // alpha 128 over white leaves about 127; painting an overlap twice would leave about 63, so
    // equal colours show that cap, join and segments are filled as one shape.
    const ARGB middle = c.at(12, 10);
    EXPECT_NE(middle, kWhite);
    EXPECT_EQ(c.at(3, 10), middle) << "square cap";
    EXPECT_EQ(c.at(20, 10), middle) << "join";
    EXPECT_EQ(c.at(20, 4), middle);
    writePng(c.bitmap->GetNativeBitmap(), "platform_stroke_translucent");
}

TEST_F(StrokeTest, StrokeSceneLooksRight) {
    Canvas c(160, 100);
    c.graphics->SetSmoothingMode(SmoothingModeAntiAlias);
    Pen thick(Color(kBlue), 10.0f);
    thick.SetLineCap(LineCapRound, LineCapTriangle, DashCapRound);
    const REAL dashes[] = {2.0f, 1.0f};
    thick.SetDashPattern(dashes, 2);
    c.graphics->DrawLine(&thick, 15.0f, 20.0f, 145.0f, 20.0f);
    Pen corner(Color(kRed), 6.0f);
    corner.SetMiterLimit(3.0f);
    GraphicsPath zig;
    zig.AddLine(10.0f, 90.0f, 60.0f, 50.0f);
    zig.AddLine(60.0f, 50.0f, 70.0f, 90.0f);
    zig.AddLine(70.0f, 90.0f, 150.0f, 80.0f);
    c.graphics->DrawPath(&corner, &zig);
    Pen hair(Color(kBlack), 0.0f);
    c.graphics->DrawEllipse(&hair, 90.0f, 35.0f, 60.0f, 30.0f);
    writePng(c.bitmap->GetNativeBitmap(), "platform_stroke_scene");
    // The top of the ellipse is at x = 90 + 60 / 2 = 120, y = 35. The zero-width pen must give
    // full black there even with antialiasing on.
    EXPECT_EQ(c.at(120, 35), kBlack);
}

} // namespace
} // namespace PlatformTests
