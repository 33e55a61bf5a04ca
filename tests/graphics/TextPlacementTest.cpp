// Where a run's ink lands on the pixels, on both routes, against fills of the
// same geometry. The test font's glyphs are bars whose design boxes are known
// (SymbolTestFont.h), so the fill of each bar's box under the same matrix is
// what the glyph has to cover: a pixel offset missing on one route shows as
// ink half a pixel up and left of the fill.
#include "graphics/SurfaceFixture.h"

#include "Core/Application.h"
#include "support/TestFonts.h"
#include "support/fonts/SymbolTestFont.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace GraphicsTests {
namespace {

// Before anything in the process reads fontconfig's configuration.
const bool kTestFonts = (TestSupport::useTestFonts(), true);

constexpr float kEm = 32.0f;
// Off the pixel grid at both resolutions, by less than half a pixel, so that
// every edge is fractional and rounding to the nearest whole GDI+ pixel goes
// the other way than rounding to the nearest whole pixel edge.
constexpr float kOriginX = 30.3f;
constexpr float kOriginY = 40.4f;
// Bars of 50, 100 and 200 units after one another.
constexpr char16_t kRun[] = u"\u006C\u006E\u0075";
constexpr int kRunWidths[] = {50, 100, 200};

enum class Route { DriverString, FreeType, Fill };

// Darkness (0 white, 1 black) summed over the surface, by row and column,
// and the box of the pixels at least half dark (those an aliased fill of the
// same shape would paint).
struct Ink {
    double total = 0.0, centreX = 0.0, centreY = 0.0;
    std::vector<double> rows, columns;
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    double darkestRow() const { return darkest(rows); }
    double darkestColumn() const { return darkest(columns); }
    // The middle of the rows (or columns) within a 200th of the darkest one:
    // the bars' full rows tie, and rounding must not pick one of them.
    static double darkest(const std::vector<double>& sums) {
        const double most = *std::max_element(sums.begin(), sums.end());
        int first = -1, last = -1;
        for (std::size_t i = 0; i < sums.size(); ++i) {
            if (sums[i] >= most * 0.995) {
                first = first < 0 ? static_cast<int>(i) : first;
                last = static_cast<int>(i);
            }
        }
        return (first + last) / 2.0;
    }
};

struct Placement {
    float dpi;
    float degrees;
    int antiAliasing; // Drawing::DrawingProperty value
    // Applied before the turn: x stretched and slanted by y.
    float stretch = 1.0f;
    float slant = 0.0f;
    std::string name() const {
        return std::to_string(static_cast<int>(dpi)) + " dpi, " +
               std::to_string(static_cast<int>(degrees)) + " degrees, stretch " +
               std::to_string(stretch) + ", slant " + std::to_string(slant) + ", anti-aliasing " +
               std::to_string(antiAliasing);
    }
};

class TextPlacementTest : public SurfaceTest {
protected:
    TextPlacementTest() : SurfaceTest(260, 260) {}
    ~TextPlacementTest() override { Core::Application::removeConfigValue(u"DrawTTFWithFreetype"); }

    // The run (or the fills of its bars) under p's resolution, as a page
    // surface scales for it, and rotated about the run's origin.
    Ink draw(const Placement& p, Route route) {
        graphics->ResetTransform();
        graphics->Clear(Gdiplus::Color(kWhite));
        graphics->ScaleTransform(p.dpi / 96.0f, p.dpi / 96.0f);
        SmartPtr<InspectableContext> c(new InspectableContext(*graphics, nullptr));
        c->setProperty(
            Drawing::DrawingProperty{Drawing::DrawingProperty::AntiAliasing, p.antiAliasing});
        c->startPage(Drawing::SizeF(static_cast<float>(width), static_cast<float>(height)));
        const float angle = p.degrees * std::numbers::pi_v<float> / 180.0f;
        Drawing::Matrix matrix(std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle),
                               kOriginX, kOriginY);
        matrix.multiply(Drawing::Matrix(p.stretch, 0.0f, p.slant, 1.0f, 0.0f, 0.0f));
        c->setTransform(matrix);
        c->setFill(solidFill(0, 0, 0));
        c->setFont(SmartPtr<Drawing::Font>(new Drawing::Font(u"Wingdings", kEm)));
        if (route == Route::Fill) {
            const float unit = kEm / static_cast<float>(TestSupport::kSymbolTestUnitsPerEm);
            float pen = 0.0f;
            for (const int barWidth : kRunWidths) {
                c->drawPath(rectPath(pen + unit * TestSupport::kSymbolTestBarLeft,
                                     -unit * TestSupport::kSymbolTestBarTop,
                                     unit * static_cast<float>(barWidth),
                                     unit * TestSupport::kSymbolTestBarTop));
                pen += unit * TestSupport::kSymbolTestAdvance;
            }
        } else {
            Core::Application::setConfigValue(u"DrawTTFWithFreetype",
                                              route == Route::FreeType ? u"true" : u"false");
            c->drawText(kRun, 0, 0.0f, 0.0f, 0.0f, false);
        }
        return inkOf();
    }

    Ink inkOf() const {
        Ink ink;
        ink.rows.assign(static_cast<std::size_t>(height), 0.0);
        ink.columns.assign(static_cast<std::size_t>(width), 0.0);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const double d = 1.0 - static_cast<double>(pixel(x, y) & 0xFF) / 255.0;
                ink.total += d;
                ink.centreX += d * x;
                ink.centreY += d * y;
                ink.rows[static_cast<std::size_t>(y)] += d;
                ink.columns[static_cast<std::size_t>(x)] += d;
                if (d >= 0.5) {
                    ink.left = std::min(ink.left, x);
                    ink.right = std::max(ink.right, x);
                    ink.top = std::min(ink.top, y);
                    ink.bottom = std::max(ink.bottom, y);
                }
            }
        }
        if (ink.total > 0.0) {
            ink.centreX /= ink.total;
            ink.centreY /= ink.total;
        }
        return ink;
    }
};

const char* nameOf(Route route) {
    return route == Route::DriverString ? "driver strings" : "FreeType route";
}

// Unhinted anti-aliased text is the fill of its outlines, placed like every
// other shape (GDI+ pixel centres on whole device coordinates): the same ink
// in every row and column, edges included, on either route, under any
// matrix (the FreeType route's own glyphs turn by quarter turns only).
TEST_F(TextPlacementTest, UnhintedRunsCoverThePixelsOfFillsAtTheSameCoordinates) {
    ASSERT_TRUE(kTestFonts);
    constexpr int kOn = Drawing::DrawingProperty::AntiAliasingOn;
    std::vector<Placement> placements;
    for (const float dpi : {96.0f, 150.0f}) {
        for (const float degrees : {0.0f, 90.0f, 30.0f}) {
            placements.push_back({dpi, degrees, kOn});
        }
        placements.push_back({dpi, 0.0f, kOn, 1.5f, 0.25f});
        placements.push_back({dpi, 180.0f, kOn, -1.0f, 0.0f}); // mirrored
    }
    for (const Placement& p : placements) {
        SCOPED_TRACE(p.name());
        const Ink fill = draw(p, Route::Fill);
        ASSERT_GT(fill.total, 100.0);
        for (const Route route : {Route::DriverString, Route::FreeType}) {
            SCOPED_TRACE(nameOf(route));
            const Ink text = draw(p, route);
            EXPECT_NEAR(text.total, fill.total, fill.total * 0.02);
            EXPECT_NEAR(text.centreX, fill.centreX, 1.0 / 3.0);
            EXPECT_NEAR(text.centreY, fill.centreY, 1.0 / 3.0);
            EXPECT_EQ(text.darkestRow(), fill.darkestRow());
            EXPECT_EQ(text.darkestColumn(), fill.darkestColumn());
            // Glyph outlines reach the rasteriser in 64ths of a pixel, and
            // a slanted font matrix through FreeType's fixed point: every
            // row and column within a tenth of a pixel's shift of an edge
            // (half a pixel moves five times as much ink).
            const double rowTolerance = 0.1 * *std::max_element(fill.rows.begin(), fill.rows.end());
            const double columnTolerance =
                0.1 * *std::max_element(fill.columns.begin(), fill.columns.end());
            for (int y = 0; y < height; ++y) {
                const auto i = static_cast<std::size_t>(y);
                ASSERT_NEAR(text.rows[i], fill.rows[i], rowTolerance) << "row " << y;
            }
            for (int x = 0; x < width; ++x) {
                const auto i = static_cast<std::size_t>(x);
                ASSERT_NEAR(text.columns[i], fill.columns[i], columnTolerance) << "column " << x;
            }
        }
    }
}

// Hinted text puts glyph origins on whole pixel edges, the one nearest to
// where the fill's edges go: the baseline side of the run keeps the fill's
// last row (or column), and hinting moves the other sides by less than a
// pixel.
TEST_F(TextPlacementTest, HintedRunsKeepTheBaselineOfFillsAtTheSameCoordinates) {
    ASSERT_TRUE(kTestFonts);
    using Property = Drawing::DrawingProperty;
    for (const int antiAliasing : {Property::AntiAliasingOff, Property::AntiAliasingDefault}) {
        for (const float dpi : {96.0f, 150.0f}) {
            for (const float degrees : {0.0f, 90.0f}) {
                const Placement p{dpi, degrees, antiAliasing};
                SCOPED_TRACE(p.name());
                const Ink fill = draw(p, Route::Fill);
                ASSERT_GT(fill.total, 100.0);
                for (const Route route : {Route::DriverString, Route::FreeType}) {
                    SCOPED_TRACE(nameOf(route));
                    const Ink text = draw(p, route);
                    // Turned a quarter clockwise, the baseline is the left side.
                    if (degrees == 0.0f) {
                        EXPECT_EQ(text.bottom, fill.bottom);
                    } else {
                        EXPECT_EQ(text.left, fill.left);
                    }
                    EXPECT_NEAR(text.left, fill.left, 1);
                    EXPECT_NEAR(text.right, fill.right, 1);
                    EXPECT_NEAR(text.top, fill.top, 1);
                    EXPECT_NEAR(text.bottom, fill.bottom, 1);
                }
            }
        }
    }
}

} // namespace
} // namespace GraphicsTests
