/*
 * Compares two images by compositing each channel on white and turning the mean squared difference
 * into decibels.
 */
#include "support/Psnr.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace TestSupport {

std::uint32_t onWhite(std::uint32_t argb, int shift) {
    const std::uint32_t a = argb >> 24;
    const std::uint32_t c = (argb >> shift) & 0xFF;
    // Adding 127 before dividing by 255 rounds to nearest: black at alpha 128 gives (0 + 32385 +
    // 127) / 255 = 127.
    return (c * a + 255 * (255 - a) + 127) / 255;
}

double psnr(const DecodedImage& a, const DecodedImage& b) {
    const int w = std::min(a.width, b.width);
    const int h = std::min(a.height, b.height);
    if (w <= 0 || h <= 0) {
        return 0.0;
    }
    double squares = 0.0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (const int shift : {16, 8, 0}) {
                const double d = static_cast<double>(onWhite(a.pixel(x, y), shift)) -
                                 static_cast<double>(onWhite(b.pixel(x, y), shift));
                squares += d * d;
            }
        }
    }
    // Tested first because a zero error would otherwise become a zero divisor below.
    if (squares == 0.0) {
        return std::numeric_limits<double>::infinity();
    }
    // Starting with 3.0 keeps the product in floating point. A difference of 1 in every channel
    // gives an MSE of 1, about 48.13 dB.
    const double mse = squares / (3.0 * w * h);
    return 10.0 * std::log10(255.0 * 255.0 / mse);
}

} // namespace TestSupport
