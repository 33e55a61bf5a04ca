// The path gradient rasteriser on its own (compiled in directly: the library
// exports only the flat API). A fill painted in bands is only seamless if a
// pixel's colour does not depend on the rows of the box it is rendered in:
// every band must hold exactly the pixels of the same rows of one image of
// the whole fill, the fan's ramp and the boundary's anti-aliased edge
// included.

#include "brushes/gradients/PathGradientFan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace Gdiplus;
using detail::Affine;
using detail::PathGradientFan;
using detail::PathGradientSettings;
using detail::PixelBox;

// Byte-for-byte comparison of the image of partBox against the same pixels
// of the image of wholeBox (device pixels). Returns the number of rows that
// differ.
int differingRows(cairo_surface_t* part, const PixelBox& partBox, cairo_surface_t* whole,
                  const PixelBox& wholeBox) {
    cairo_surface_flush(part);
    cairo_surface_flush(whole);
    const unsigned char* p = cairo_image_surface_get_data(part);
    const unsigned char* w = cairo_image_surface_get_data(whole);
    const int ps = cairo_image_surface_get_stride(part), ws = cairo_image_surface_get_stride(whole);
    int rows = 0;
    for (int j = 0; j < partBox.height; ++j) {
        const unsigned char* a = p + static_cast<ptrdiff_t>(j) * ps;
        const unsigned char* b = w + static_cast<ptrdiff_t>(partBox.y - wholeBox.y + j) * ws +
                                 static_cast<ptrdiff_t>(partBox.x - wholeBox.x) * 4;
        rows += std::memcmp(a, b, static_cast<size_t>(partBox.width) * 4) != 0 ? 1 : 0;
    }
    return rows;
}

struct Geometry {
    const char* name;
    bool ellipse; // else a triangle
    PointF centre;
    Affine worldToDevice;
};

PathGradientSettings settingsFor(const Geometry& g) {
    PathGradientSettings s;
    if (g.ellipse) {
        detail::addEllipseFigure(s.boundary, 10.0f, 12.0f, 300.0f, 450.0f);
    } else {
        s.boundary.push(10.0f, 12.0f, PathPointTypeStart);
        s.boundary.push(310.0f, 100.0f, PathPointTypeLine);
        s.boundary.push(60.0f, 462.0f, PathPointTypeLine | PathPointTypeCloseSubpath);
    }
    s.centre = g.centre;
    s.centreColor = 0xC0203040;
    s.surroundColors = {0x80F08010};
    return s;
}

TEST(PathGradientFanTest, BandsHoldExactlyThePixelsOfOneWholeImage) {
    const Geometry geometries[] = {
        {"ellipse_scaled", true, PointF(120.0f, 200.0f), Affine::scaling(2.0, 2.0)},
        // Integer centre and vertices: fan sides run through pixel centres,
        // where only exact arithmetic keeps the half-open rule.
        {"triangle_integer_centre", false, PointF(100.0f, 150.0f), Affine::scaling(2.0, 2.0)},
        // A 300-dpi page in inches, turned and shifted by fractions.
        {"ellipse_rotated_page", true, PointF(140.0f, 230.0f),
         Affine::scaling(1.0 / 300.0, 1.0 / 300.0) * Affine::rotation(17.0) *
             Affine::scaling(600.0, 600.0) * Affine::translation(150.3, -20.7)},
        // Far from the device origin: the fan keeps its own.
        {"ellipse_far_away", true, PointF(160.0f, 240.0f),
         Affine::scaling(2.0, 2.0) * Affine::translation(-40000.25, 70000.5)},
    };
    for (const Geometry& g : geometries) {
        for (const cairo_antialias_t edge : {CAIRO_ANTIALIAS_NONE, CAIRO_ANTIALIAS_GRAY}) {
            SCOPED_TRACE(std::string(g.name) + (edge == CAIRO_ANTIALIAS_NONE ? " aliased" : " aa"));
            const PathGradientSettings s = settingsFor(g);
            const PathGradientFan fan(s, g.worldToDevice, edge);
            const RectF b = g.worldToDevice.applyBounds(s.boundary.bounds());
            const PixelBox whole{static_cast<int>(std::floor(b.X)) - 1,
                                 static_cast<int>(std::floor(b.Y)) - 1,
                                 static_cast<int>(std::ceil(b.Width)) + 3,
                                 static_cast<int>(std::ceil(b.Height)) + 3};
            const detail::SurfacePtr image = fan.paint(whole);
            ASSERT_NE(image, nullptr);
            // Bands of several heights, as the fill paints them, and bands
            // that start at an odd row.
            for (const int first : {1, 7, 108, 13}) {
                const int rows = first == 13 ? 97 : first;
                int wrong = 0;
                for (int y = whole.y; y < whole.y + whole.height;) {
                    const int h = y == whole.y ? first : rows;
                    const PixelBox band{whole.x, y, whole.width,
                                        std::min(h, whole.y + whole.height - y)};
                    const detail::SurfacePtr part = fan.paint(band);
                    ASSERT_NE(part, nullptr);
                    wrong += differingRows(part.get(), band, image.get(), whole);
                    y += band.height;
                }
                EXPECT_EQ(wrong, 0) << "bands from " << first << " rows";
            }
            if (edge != CAIRO_ANTIALIAS_NONE) {
                // Cairo's anti-aliasing rasteriser cuts edges at an image's
                // sides its own way, which is why bands span the whole width.
                continue;
            }
            // The fan's ramp itself is the same in tiles that start at odd
            // columns and rows.
            int wrong = 0;
            for (int y = whole.y; y < whole.y + whole.height; y += 97) {
                for (int x = whole.x; x < whole.x + whole.width; x += 61) {
                    const PixelBox tile{x, y, std::min(61, whole.x + whole.width - x),
                                        std::min(97, whole.y + whole.height - y)};
                    const detail::SurfacePtr part = fan.paint(tile);
                    ASSERT_NE(part, nullptr);
                    wrong += differingRows(part.get(), tile, image.get(), whole);
                }
            }
            EXPECT_EQ(wrong, 0) << "tiles";
        }
    }
}

TEST(PathGradientFanTest, ABoxAwayFromTheBoundaryIsTransparentAndImpossibleBoxesFailCleanly) {
    const Geometry g{"ellipse", true, PointF(120.0f, 200.0f), Affine::scaling(2.0, 2.0)};
    const PathGradientFan fan(settingsFor(g), g.worldToDevice, CAIRO_ANTIALIAS_GRAY);
    // Left of the boundary (which starts at device x = 20) but within the
    // fan's outset: the mask clears it.
    const detail::SurfacePtr left = fan.paint({0, 300, 19, 40});
    ASSERT_NE(left, nullptr);
    cairo_surface_flush(left.get());
    const int stride = cairo_image_surface_get_stride(left.get());
    const unsigned char* data = cairo_image_surface_get_data(left.get());
    int painted = 0;
    for (int j = 0; j < 40; ++j) {
        for (int i = 0; i < 19 * 4; ++i) {
            painted += data[j * stride + i] != 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(painted, 0);
    // The centre pixel holds the centre colour, premultiplied.
    const detail::SurfacePtr centre = fan.paint({240, 400, 1, 1});
    ASSERT_NE(centre, nullptr);
    cairo_surface_flush(centre.get());
    std::uint32_t px = 0;
    std::memcpy(&px, cairo_image_surface_get_data(centre.get()), 4);
    EXPECT_EQ(px >> 24, 0xC0u);
    EXPECT_NEAR(static_cast<double>((px >> 16) & 0xFF), 0x20 * 0xC0 / 255.0, 1.0);
    // Larger than any image Cairo makes: no image, no crash.
    EXPECT_EQ(fan.paint({0, 0, 40000, 40000}), nullptr);
}

// Largest difference of one channel between the two images of box, and how
// many pixels differ at all.
struct Difference {
    int largest = 0;
    int pixels = 0;
};
Difference compare(cairo_surface_t* a, cairo_surface_t* b, const PixelBox& box) {
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    Difference d;
    for (int j = 0; j < box.height; ++j) {
        const unsigned char* pa =
            cairo_image_surface_get_data(a) + j * cairo_image_surface_get_stride(a);
        const unsigned char* pb =
            cairo_image_surface_get_data(b) + j * cairo_image_surface_get_stride(b);
        for (int i = 0; i < box.width; ++i) {
            int largest = 0;
            for (int k = 0; k < 4; ++k) {
                largest = std::max(largest, std::abs(pa[4 * i + k] - pb[4 * i + k]));
            }
            d.largest = std::max(d.largest, largest);
            d.pixels += largest > 0 ? 1 : 0;
        }
    }
    return d;
}

// A circle of radius r around (cx, cy) (device pixels, identity mapping) with
// a ramp of hard-edged bands every 1/200 of the way to the centre: an error
// of the ramp shows as bands moved.
PathGradientSettings bandedCircle(float cx, float cy, float r) {
    PathGradientSettings s;
    detail::addEllipseFigure(s.boundary, cx - r, cy - r, 2.0f * r, 2.0f * r);
    s.centre = PointF(cx, cy);
    std::vector<ARGB> colors;
    std::vector<REAL> positions;
    for (int i = 0; i <= 200; ++i) {
        colors.push_back(i % 2 == 0 ? 0xFF000000 : 0xFFFFFFFF);
        positions.push_back(static_cast<REAL>(i) / 200.0f);
    }
    s.preset =
        detail::GradientBlend::fromPreset(colors.data(), positions.data(), INT(colors.size()));
    return s;
}

TEST(PathGradientFanTest, ABoundaryFarLargerThanThePixelsSeenIsFlattenedByThePixels) {
    // Circles of 10^4 pixels seen through a 256-pixel box: the fan made for
    // that box alone paints it as the fan of the whole boundary does, with
    // a fraction of the triangles.
    const PixelBox box{0, 0, 256, 256};
    struct Case {
        const char* name;
        float cx, cy;
    };
    const Case cases[] = {
        {"centre_in_the_box", 128.0f, 100.0f},
        {"centre_left_of_the_box", -5000.0f, 128.0f},
        {"boundary_through_the_box", -9900.0f, 140.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PathGradientSettings s = bandedCircle(c.cx, c.cy, 10000.0f);
        const PathGradientFan whole(s, Affine(), CAIRO_ANTIALIAS_GRAY);
        const PathGradientFan seen(s, Affine(), CAIRO_ANTIALIAS_GRAY, box);
        EXPECT_GT(whole.triangleCount(), 1000u);
        EXPECT_LT(seen.triangleCount() * 3, whole.triangleCount());
        const detail::SurfacePtr expected = whole.paint(box);
        const detail::SurfacePtr actual = seen.paint(box);
        ASSERT_NE(expected, nullptr);
        ASSERT_NE(actual, nullptr);
        const Difference d = compare(expected.get(), actual.get(), box);
        // One ramp sample apart at most (black to white in 1/200 of the ramp
        // is 13 levels per sample of 1/4096), and only where a band's edge
        // runs.
        EXPECT_LE(d.largest, 13);
        EXPECT_LT(d.pixels, box.width * box.height / 8);
    }

    // A circle of 2^26 pixels whose centre is far off the page (a radial
    // gradient's covering ellipse): flattened to a fixed fraction of its
    // radius where it is not seen, its fan for the page is a few hundred
    // triangles whatever its size (a quarter of a million for the whole
    // circle), and the page, 2^10 pixels inside the circle, is covered.
    const PathGradientSettings huge = bandedCircle(-0x1p26f, 128.0f, 0x1p26f + 0x1p10f);
    const PathGradientFan seen(huge, Affine(), CAIRO_ANTIALIAS_GRAY, box);
    EXPECT_LT(seen.triangleCount(), 1000u);
    const detail::SurfacePtr page = seen.paint(box);
    ASSERT_NE(page, nullptr);
    cairo_surface_flush(page.get());
    int transparent = 0;
    for (int j = 0; j < box.height; ++j) {
        const unsigned char* row = cairo_image_surface_get_data(page.get()) +
                                   j * cairo_image_surface_get_stride(page.get());
        for (int i = 0; i < box.width; ++i) {
            transparent += row[4 * i + 3] == 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(transparent, 0);
}

} // namespace
