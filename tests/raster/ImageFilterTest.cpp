// Image drawing on bitmap pages with the filter: the blurred copy (mode 1),
// the soft shadow (mode 2), the opacity mask (mode 2, radius 0), and the
// cases that change nothing.
#include "Core/Log.h"
#include "Drawing/Matrix.h"
#include "raster/BlurFilter.h"
#include "raster/FilterTestSupport.h"
#include "raster/RasterTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace FilterTests {
namespace {

using Drawing::GDIPLUS::BlurFilter;

constexpr ARGB kOpaqueRed = 0xFFFF0000u;
constexpr ARGB kTransparent = 0u;

// An opaque red square of side pixels.
SmartPtr<Drawing::Image> redSquare(int side) {
    return makeImage(side, side, [](int, int) { return kOpaqueRed; });
}

ARGB pixel(FilterContext& context, int x, int y) {
    Gdiplus::Color color;
    EXPECT_EQ(context.page().GetPixel(x, y, &color), Gdiplus::Ok);
    return color.GetValue();
}

// The page as drawn with the same image and no filter.
ArgbPixels unfilteredPage(float width, float height, bool transparent, float x, float y, int side) {
    const auto plain = startedContext(width, height, transparent);
    plain->drawImage(redSquare(side), x, y, 0.0f, 0.0f, 0);
    return readArgb(plain->page());
}

TEST(ImageFilter, ModeZeroOtherModesAndModeOneWithoutBlurDrawLikeEveryContext) {
    struct Case {
        float radius;
        int mode;
    };
    // Mode 0 ignores the radius; a mode without a meaning blurs but changes
    // nothing; mode 1 without blur has nothing to do.
    const Case cases[] = {{5.0f, 0}, {0.0f, 0}, {2.0f, 3}, {2.0f, -1}, {0.0f, 1}, {0.0f, 7}};
    for (const bool transparent : {true, false}) {
        const ArgbPixels expected = unfilteredPage(40.0f, 30.0f, transparent, 10.0f, 5.0f, 12);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", radius " << c.radius
                                            << (transparent ? ", transparent" : ", white"));
            const auto context = startedContext(40.0f, 30.0f, transparent);
            context->enableFilter({c.radius, c.mode});
            context->drawImage(redSquare(12), 10.0f, 5.0f, 0.0f, 0.0f, 0);
            EXPECT_EQ(readArgb(context->page()), expected);
        }
    }
}

TEST(ImageFilter, SoftShadowTurnsATransparentPageBlackWithTheOpacityBlurredOver17Taps) {
    const auto context = startedContext(80.0f, 80.0f, true);
    context->enableFilter({3.0f, 2});
    // Opaque over columns and rows 20 to 49.
    context->drawImage(redSquare(30), 20.0f, 20.0f, 0.0f, 0.0f, 0);

    const ArgbPixels page = readArgb(context->page());
    for (const ARGB p : page) {
        ASSERT_EQ(p & 0x00FFFFFFu, 0u) << std::hex << p;
    }
    // Row 35 is 15 rows from both edges, beyond the 8 of the kernel's half:
    // across it, the mask is blurred along the row only. The window of
    // column 20 (first opaque) holds the weights 35 + 33 + ... + 1 = 148 of
    // 261 over opaque pixels: mask 255 x 113 / 261 = 110, alpha 145. Column
    // 19 holds 113 of them: mask 255 x 148 / 261 = 144, alpha 111.
    EXPECT_EQ(alphaOf(pixel(*context, 20, 35)), 145u);
    EXPECT_EQ(alphaOf(pixel(*context, 19, 35)), 111u);
    EXPECT_EQ(alphaOf(pixel(*context, 49, 35)), 145u); // the other edge
    EXPECT_EQ(alphaOf(pixel(*context, 50, 35)), 111u);
    EXPECT_EQ(alphaOf(pixel(*context, 35, 35)), 255u); // fully inside
    // Column 12 reaches the first opaque column with its outermost weight:
    // mask 255 x 260 / 261 = 254, alpha 1; column 11 reaches nothing.
    EXPECT_EQ(alphaOf(pixel(*context, 12, 35)), 1u);
    EXPECT_EQ(alphaOf(pixel(*context, 11, 35)), 0u);
    // The whole page is the two passes of the 17-tap kernel over the mask.
    BlurFilter filter;
    ASSERT_TRUE(filter.createKernel(3.0f));
    BgrPixels mask(80u * 80u * 3u, 255);
    for (int y = 20; y < 50; ++y) {
        for (int x = 20; x < 50; ++x) {
            for (int c = 0; c < 3; ++c) {
                mask[static_cast<std::size_t>((y * 80 + x) * 3 + c)] = 0;
            }
        }
    }
    const BgrPixels across =
        referenceBlurPass(mask, 80, 80, filter.getKernel(), true, nullptr, 7, true);
    const BgrPixels blurred =
        referenceBlurPass(across, 80, 80, filter.getKernel(), false, nullptr, 7, true);
    for (std::size_t i = 0; i < page.size(); ++i) {
        ASSERT_EQ(alphaOf(page[i]), 255u - blurred[i * 3 + 2]) << "pixel " << i;
    }
}

TEST(ImageFilter, BlurredCopyKeepsTransparentAreasTransparentAndSoftensTheEdges) {
    const auto context = startedContext(60.0f, 60.0f, true);
    context->enableFilter({2.0f, 1});
    // Opaque red over columns and rows 20 to 39.
    context->drawImage(redSquare(20), 20.0f, 20.0f, 0.0f, 0.0f, 0);

    // The 11-tap kernel reaches 5 pixels: beyond that nothing shows.
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 60; ++x) {
            const bool far = x < 15 || x > 44 || y < 15 || y > 44;
            if (far) {
                ASSERT_EQ(alphaOf(pixel(*context, x, y)), 0u) << x << "," << y;
            }
        }
    }
    // 5 pixels inside: the whole window is red and opaque.
    EXPECT_EQ(pixel(*context, 25, 25), kOpaqueRed);
    EXPECT_EQ(pixel(*context, 34, 30), kOpaqueRed);
    // Column 20 of row 30 holds 23 + 20 + 14 + 7 + 3 + 1 = 68 of 113 inside:
    // mask 255 x 45 / 113 = 101, alpha 154. Its colors blend red with the
    // white that stands for transparency: red 255, green and blue
    // 255 x 45 / 113 = 101 (within 1: the page stores premultiplied colors).
    const ARGB edge = pixel(*context, 20, 30);
    EXPECT_EQ(alphaOf(edge), 154u);
    EXPECT_NEAR(redOf(edge), 255, 1);
    EXPECT_NEAR(greenOf(edge), 101, 1);
    EXPECT_NEAR(blueOf(edge), 101, 1);
    // Column 19, the first outside: 45 of 113 inside, mask 255 x 68 / 113 =
    // 153, alpha 102.
    EXPECT_EQ(alphaOf(pixel(*context, 19, 30)), 102u);
}

TEST(ImageFilter, MaskWithoutBlurIsDrawnAtTheTruncatedPositionInTheSpaceOfTheMatrix) {
    struct Case {
        float x, y;
        float translateX; // of the context's matrix
        int left, top;    // where the image and the mask land on the page
    };
    const Case cases[] = {{5.7f, 3.2f, 0.0f, 5, 3}, {-0.5f, 2.9f, 7.0f, 7, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "at " << c.x << ", " << c.y << " moved by " << c.translateX);
        const auto context = startedContext(60.0f, 40.0f, true);
        context->setTransform(Drawing::Matrix(1.0f, 0.0f, 0.0f, 1.0f, c.translateX, 0.0f));
        context->enableFilter({0.0f, 2});
        context->drawImage(redSquare(10), c.x, c.y, 0.0f, 0.0f, 0);
        // The mask is a page-sized opaque bitmap: black where the page was
        // opaque (the square), white elsewhere, its corner at (left, top).
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 60; ++x) {
                ARGB expected = kTransparent;
                if (x >= c.left && y >= c.top) {
                    const int mx = x - c.left;
                    const int my = y - c.top;
                    const bool wasOpaque =
                        mx >= c.left && mx < c.left + 10 && my >= c.top && my < c.top + 10;
                    expected = wasOpaque ? 0xFF000000u : 0xFFFFFFFFu;
                }
                ASSERT_EQ(pixel(*context, x, y), expected) << x << "," << y;
            }
        }
    }
}

TEST(ImageFilter, ARefusedRadiusSkipsTheFilterWithATraceAndTinyRadiiBlurNothing) {
    const ArgbPixels unfiltered = unfilteredPage(40.0f, 30.0f, true, 10.0f, 5.0f, 12);
    Core::Log::setTraceEnabled(true);
    for (const float radius : {10.1f, 25.0f, -0.5f, -1.0f}) {
        SCOPED_TRACE(testing::Message() << "radius " << radius);
        const RasterTests::LogCapture log;
        const auto context = startedContext(40.0f, 30.0f, true);
        context->enableFilter({radius, 2});
        context->drawImage(redSquare(12), 10.0f, 5.0f, 0.0f, 0.0f, 0);
        EXPECT_EQ(readArgb(context->page()), unfiltered);
        int skipped = 0;
        for (const std::string& line : log.lines(Core::Log::Trace)) {
            skipped += line.find("image filter skipped") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(skipped, 1);
    }
    Core::Log::setTraceEnabled(false);

    // A one-tap kernel: the soft shadow is the unblurred silhouette, the
    // blurred copy the page itself with black made white.
    for (const float radius : {0.05f, 0.12f, -0.2f}) {
        SCOPED_TRACE(testing::Message() << "radius " << radius);
        const auto shadow = startedContext(40.0f, 30.0f, true);
        shadow->enableFilter({radius, 2});
        shadow->drawImage(redSquare(12), 10.0f, 5.0f, 0.0f, 0.0f, 0);
        const auto copy = startedContext(40.0f, 30.0f, true);
        copy->enableFilter({radius, 1});
        copy->drawImage(redSquare(12), 10.0f, 5.0f, 0.0f, 0.0f, 0);
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                const bool inside = x >= 10 && x < 22 && y >= 5 && y < 17;
                ASSERT_EQ(pixel(*shadow, x, y), inside ? 0xFF000000u : kTransparent);
                ASSERT_EQ(alphaOf(pixel(*copy, x, y)), inside ? 255u : 0u);
                if (inside) {
                    ASSERT_EQ(pixel(*copy, x, y), kOpaqueRed);
                }
            }
        }
    }
}

TEST(ImageFilter, AppliesToTheImagesDrawnAfterItOnlyAndToTheWholePageEachTime) {
    const auto context = startedContext(50.0f, 30.0f, true);
    context->drawImage(redSquare(5), 2.0f, 2.0f, 0.0f, 0.0f, 0);
    const ArgbPixels before = readArgb(context->page());
    context->enableFilter({1.0f, 2});
    EXPECT_EQ(readArgb(context->page()), before);
    // The second image is far from the first; the filter blurs both.
    context->drawImage(redSquare(5), 30.0f, 10.0f, 0.0f, 0.0f, 0);
    EXPECT_EQ(pixel(*context, 4, 4) & 0x00FFFFFFu, 0u);
    EXPECT_GT(alphaOf(pixel(*context, 1, 4)), 0u);
    EXPECT_LT(alphaOf(pixel(*context, 1, 4)), 255u);
    EXPECT_GT(alphaOf(pixel(*context, 29, 12)), 0u);
    EXPECT_EQ(alphaOf(pixel(*context, 20, 20)), 0u);
}

TEST(ImageFilter, OnAnOpaquePageTheShadowIsBlackAndTheBlurredCopyTakesBlackForWhite) {
    // An opaque page has no transparency to blur: its mask is black all over,
    // so the soft shadow is a black page, and the blurred copy is opaque.
    const auto shadow = startedContext(40.0f, 30.0f, false);
    shadow->enableFilter({2.0f, 2});
    shadow->drawImage(redSquare(12), 10.0f, 5.0f, 0.0f, 0.0f, 0);
    for (const ARGB p : readArgb(shadow->page())) {
        ASSERT_EQ(p, 0xFF000000u);
    }
    // A black square on white blurs into white: black counts as white.
    const auto copy = startedContext(40.0f, 30.0f, false);
    copy->enableFilter({2.0f, 1});
    copy->drawImage(makeImage(12, 12, [](int, int) { return 0xFF000000u; }), 10.0f, 5.0f, 0.0f,
                    0.0f, 0);
    for (const ARGB p : readArgb(copy->page())) {
        ASSERT_EQ(p, 0xFFFFFFFFu);
    }
}

TEST(ImageFilter, WithoutAPageNothingHappens) {
    SmartPtr<FilterContext> context(new FilterContext("image/png", RasterTests::newStream(),
                                                      RasterTests::crispProperties(), -1));
    for (const int mode : {1, 2}) {
        for (const float radius : {0.0f, 2.0f}) {
            context->enableFilter({radius, mode});
            context->drawImage(redSquare(4), 0.0f, 0.0f, 0.0f, 0.0f, 0);
        }
    }
    SUCCEED();
}

} // namespace
} // namespace FilterTests
