// The one PSNR of the tests: defined values at its ends, and the measured
// value between them as the formula gives it.
#include "support/Psnr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace TestSupport {
namespace {

DecodedImage filled(int width, int height, std::uint32_t argb) {
    DecodedImage image;
    image.width = width;
    image.height = height;
    image.argb.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), argb);
    return image;
}

TEST(PsnrTest, IdenticalPicturesHaveNoNoise) {
    const DecodedImage page = filled(7, 5, 0xFF336699u);
    EXPECT_EQ(psnr(page, page), std::numeric_limits<double>::infinity());
    // On white, a transparent pixel and a white one are the same picture.
    EXPECT_EQ(psnr(filled(3, 3, 0x00000000u), filled(3, 3, 0xFFFFFFFFu)),
              std::numeric_limits<double>::infinity());
}

TEST(PsnrTest, MeasuresTheMeanSquareErrorOverTheCommonArea) {
    // One pixel of 100 differs from white by 255 in red alone: MSE is
    // 255² / 300, so PSNR = 10·log10(300) dB.
    DecodedImage a = filled(10, 10, 0xFFFFFFFFu);
    const DecodedImage b = a;
    a.argb[42] = 0xFF00FFFFu;
    EXPECT_NEAR(psnr(a, b), 10.0 * std::log10(300.0), 1e-9);
    // Only the area both cover counts: an extra column changes nothing.
    EXPECT_NEAR(psnr(a, filled(11, 10, 0xFFFFFFFFu)), 10.0 * std::log10(300.0), 1e-9);
    // Black against white: 0 dB.
    EXPECT_NEAR(psnr(filled(2, 2, 0xFF000000u), filled(2, 2, 0xFFFFFFFFu)), 0.0, 1e-12);
}

TEST(PsnrTest, APictureWithoutPixelsMatchesNothing) {
    EXPECT_EQ(psnr(DecodedImage{}, filled(4, 4, 0xFFFFFFFFu)), 0.0);
    EXPECT_EQ(psnr(DecodedImage{}, DecodedImage{}), 0.0);
}

} // namespace
} // namespace TestSupport
