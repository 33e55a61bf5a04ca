/*
 * Checks color values and their conversions: the color space kinds, CMYK to RGB arithmetic,
 * luminance, clone and compare. The arithmetic is tested first on raw bytes through the static
 * CMYKtoRGB, then through CMYKColor objects, whose fractional and out-of-range components must
 * also be brought into byte range. Colors are held as SmartPtr<Color>, so RGB and CMYK cases can
 * share one table. The table tests name each case in SCOPED_TRACE, so a failure reports the row it
 * came from.
 */
#include "Drawing/Color.h"

#include "TestColors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Core::makeSmart;
using Core::SmartPtr;
using Drawing::CMYKColor;
using Drawing::Color;
using Drawing::ColorSpace;
using Drawing::RGBColor;
using DrawingTests::rgb;

TEST(ColorSpace, KindsAndSharedInstances) {
    // The kinds are compared with plain numbers, so renumbering them fails here even where code
    // using the names still compiles.
    EXPECT_EQ(ColorSpace::Gray, 0);
    EXPECT_EQ(ColorSpace::CMYK, 1);
    EXPECT_EQ(ColorSpace::RGB, 2);
    EXPECT_EQ(ColorSpace::rgb()->getKind(), ColorSpace::RGB);
    EXPECT_EQ(ColorSpace::cmyk()->getKind(), ColorSpace::CMYK);
    // Comparing raw pointers checks identity: two calls must return one shared object, not two of
    // the same kind.
    EXPECT_EQ(ColorSpace::rgb().get(), ColorSpace::rgb().get());
    EXPECT_EQ(RGBColor(1, 2, 3).getColorSpace()->getKind(), ColorSpace::RGB);
    EXPECT_EQ(CMYKColor(1, 2, 3, 4).getColorSpace()->getKind(), ColorSpace::CMYK);
    EXPECT_EQ(ColorSpace(ColorSpace::Gray).getKind(), 0);
}

// (255 - ink) * (255 - black) / 255, rounded to the nearest integer, checked
// against the formula in floating point over a grid that includes 0 and 255.
TEST(Color, CMYKtoRGBMatchesTheFormulaOnAGrid) {
    // Adding 0.5 before floor rounds to nearest: ink 15 with black 128 gives 240 * 127 / 255 =
    // 119.53, so 120.
    const auto expected = [](int ink, int black) {
        return static_cast<int>(std::floor((255.0 - ink) * (255.0 - black) / 255.0 + 0.5));
    };
    std::vector<int> grid;
    // Steps of 15 land exactly on 255 and give 18 values. The three added below make 21, so the
    // nested loops try 21^4 = 194481 combinations.
    for (int v = 0; v <= 255; v += 15) {
        grid.push_back(v);
    }
    grid.push_back(1);
    grid.push_back(128);
    grid.push_back(254);
    int mismatches = 0;
    for (int c : grid) {
        for (int m : grid) {
            for (int y : grid) {
                for (int k : grid) {
                    // Reset to 7 for each combination, so a channel that is left unwritten shows
                    // up wherever 7 is not the expected value.
                    std::uint8_t r = 7, g = 7, b = 7;
                    Color::CMYKtoRGB(static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(m),
                                     static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(k), r,
                                     g, b);
                    if (r != expected(c, k) || g != expected(m, k) || b != expected(y, k)) {
                        ++mismatches;
                        ADD_FAILURE() << c << " " << m << " " << y << " " << k;
                    }
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(Color, CMYKtoRGBExtremes) {
    std::uint8_t r = 0, g = 0, b = 0;
    Color::CMYKtoRGB(0, 0, 0, 0, r, g, b);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{255, 255, 255}));
    Color::CMYKtoRGB(0, 0, 0, 255, r, g, b);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{0, 0, 0}));
    // Full cyan removes red and full yellow removes blue, while no magenta leaves green at 255.
    Color::CMYKtoRGB(255, 0, 255, 0, r, g, b);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{0, 255, 0}));
}

// The expected channels are in red, green, blue order. The color is converted through its base
// pointer, so a row can hold either kind.
struct ToRgbCase {
    std::string name;
    SmartPtr<Color> color;
    std::vector<int> rgb;
};

// The last row shows the rounding: with black 51, red is 204 * 204 / 255 = 163.2, so 163; green is
// 153 * 204 / 255 = 122.4, so 122; blue is 102 * 204 / 255 = 81.6, so 82.
TEST(Color, ToRGBTable) {
    const std::vector<ToRgbCase> cases = {
        {"rgb is itself", rgb(10, 20, 30), {10, 20, 30}},
        {"no ink is white", makeSmart<CMYKColor>(0, 0, 0, 0), {255, 255, 255}},
        {"full black ink", makeSmart<CMYKColor>(0, 0, 0, 255), {0, 0, 0}},
        {"cyan", makeSmart<CMYKColor>(255, 0, 0, 0), {0, 255, 255}},
        // Components truncate to bytes: 100.9 counts as 100, so red is 155.
        {"fractional components truncate", makeSmart<CMYKColor>(100.9, 0, 0, 0), {155, 255, 255}},
        {"out of range components clamp", makeSmart<CMYKColor>(-20, 300, 0, 0), {255, 0, 255}},
        {"NaN counts as no ink", makeSmart<CMYKColor>(NAN, 0, 0, 0), {255, 255, 255}},
        {"ink and black", makeSmart<CMYKColor>(51, 102, 153, 51), {163, 122, 82}},
    };
    for (const ToRgbCase& c : cases) {
        SCOPED_TRACE(c.name);
        // This local hides the rgb() helper that built the table, so the helper cannot be called
        // by its short name in the loop.
        const SmartPtr<RGBColor> rgb = c.color->toRGB();
        // Fatal, because the lines below dereference the pointer.
        ASSERT_FALSE(rgb.isNull());
        EXPECT_EQ((std::vector<int>{rgb->getR(), rgb->getG(), rgb->getB()}), c.rgb);
        EXPECT_NE(static_cast<const Color*>(rgb.get()), c.color.get()) << "toRGB makes a new color";
    }
}

// Luminance runs from 0 to 1, so one full channel shows its own weight, and the three weights add
// up to 1. A CMYK color must give the luminance of its RGB equivalent.
TEST(Color, LuminanceUsesRec601Weights) {
    EXPECT_FLOAT_EQ(RGBColor(255, 255, 255).getLuminance(), 1.0f);
    EXPECT_FLOAT_EQ(RGBColor(0, 0, 0).getLuminance(), 0.0f);
    EXPECT_NEAR(RGBColor(255, 0, 0).getLuminance(), 0.299f, 1e-6f);
    EXPECT_NEAR(RGBColor(0, 255, 0).getLuminance(), 0.587f, 1e-6f);
    EXPECT_NEAR(RGBColor(0, 0, 255).getLuminance(), 0.114f, 1e-6f);
    EXPECT_NEAR(CMYKColor(0, 0, 0, 255).getLuminance(), 0.0f, 1e-6f);
    EXPECT_NEAR(CMYKColor(0, 255, 255, 0).getLuminance(), 0.299f, 1e-6f); // red
}

TEST(Color, CloneIsAnEqualNewObject) {
    const SmartPtr<Color> rgbColor = rgb(1, 2, 3);
    // The fraction matters: a clone that cut 1.5 down to 1 would no longer compare equal.
    const SmartPtr<Color> cmykColor = makeSmart<CMYKColor>(1.5, 2, 3, 4);
    for (const SmartPtr<Color>& color : {rgbColor, cmykColor}) {
        const SmartPtr<Color> copy = color->clone();
        EXPECT_NE(copy.get(), color.get());
        EXPECT_TRUE(Color::compare(copy, color));
    }
}

struct CompareCase {
    std::string name;
    SmartPtr<Color> a, b;
    bool equal;
};

// The "differs" rows each change a single component, so a compare that skips one fails in the row
// named after it. Null is a valid argument: it equals another null and differs from a color.
TEST(Color, CompareTable) {
    const SmartPtr<Color> same = rgb(1, 2, 3);
    const std::vector<CompareCase> cases = {
        {"two nulls", nullptr, nullptr, true},
        {"null and color", nullptr, rgb(0, 0, 0), false},
        {"same object", same, same, true},
        {"equal rgb", rgb(1, 2, 3), rgb(1, 2, 3), true},
        {"red differs", rgb(1, 2, 3), rgb(9, 2, 3), false},
        {"green differs", rgb(1, 2, 3), rgb(1, 9, 3), false},
        {"blue differs", rgb(1, 2, 3), rgb(1, 2, 9), false},
        {"equal cmyk", makeSmart<CMYKColor>(1, 2, 3, 4.5), makeSmart<CMYKColor>(1, 2, 3, 4.5),
         true},
        {"cyan differs", makeSmart<CMYKColor>(1, 2, 3, 4), makeSmart<CMYKColor>(1.5, 2, 3, 4),
         false},
        {"magenta differs", makeSmart<CMYKColor>(1, 2, 3, 4), makeSmart<CMYKColor>(1, 9, 3, 4),
         false},
        {"yellow differs", makeSmart<CMYKColor>(1, 2, 3, 4), makeSmart<CMYKColor>(1, 2, 9, 4),
         false},
        {"black differs", makeSmart<CMYKColor>(1, 2, 3, 4), makeSmart<CMYKColor>(1, 2, 3, 9),
         false},
        // White in both spaces: equal on screen, but not the same color value.
        {"rgb and cmyk of the same look", rgb(255, 255, 255), makeSmart<CMYKColor>(0, 0, 0, 0),
         false},
    };
    for (const CompareCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Color::compare(c.a, c.b), c.equal);
        // Swapping the arguments checks symmetry, and it also puts the null on the right-hand
        // side.
        EXPECT_EQ(Color::compare(c.b, c.a), c.equal);
    }
}

} // namespace
