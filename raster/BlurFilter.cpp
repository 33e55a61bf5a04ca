// The blur kernel and the two passes of a blur.
#include "raster/BlurFilter.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace Drawing::GDIPLUS {

namespace {
// Every weight and the sum of them must fit the kernel's 32-bit integers.
constexpr float kFirstUnfitWeight = 2147483648.0f; // 2^31, exact in a float
constexpr std::int64_t kMaxKernelSum = std::numeric_limits<std::int32_t>::max();
} // namespace

void BlurFilter::useOneTap() {
    kernel.assign(1, 1);
    kernelSum = 1;
    taps = 1;
}

bool BlurFilter::createKernel(float radius) {
    kernel.clear();
    kernelSum = 0;
    taps = 0;

    // All in single precision, as the weights are defined.
    const float count = std::floor(static_cast<float>(radius * 5.0f + 1.0f) + 0.5f);
    // Written so that NaN is refused too.
    if (!(count >= 0.0f && count <= static_cast<float>(kMaxTaps))) {
        return false;
    }
    const unsigned n = static_cast<unsigned>(count) | 1u;
    const unsigned half = n / 2;
    if (half == 0) {
        // exp(0 / 2r^2) is 1 for every radius but 0, where it is 0 / 0.
        useOneTap();
        return true;
    }

    const float spread = 2.0f * radius * radius;
    const float peak = std::exp(static_cast<float>(half * half) / spread);
    const float centre = std::floor(peak + 0.5f);
    if (!(centre < kFirstUnfitWeight)) {
        // Radii just above 0.1: the centre outgrows 32 bits while the other
        // weights are 0 or 1, so the kernel would blur next to nothing anyway.
        useOneTap();
        return true;
    }

    std::vector<int> weights(n, 0);
    weights[half] = static_cast<int>(centre);
    std::int64_t sum = weights[half];
    for (unsigned i = 1; i <= half; ++i) {
        // Never above the centre, so it fits as well.
        const float w = std::floor(peak * std::exp(-static_cast<float>(i * i) / spread) + 0.5f);
        weights[half - i] = weights[half + i] = static_cast<int>(w);
        sum += 2 * static_cast<std::int64_t>(weights[half + i]);
    }
    if (sum > kMaxKernelSum) {
        useOneTap();
        return true;
    }
    kernel = std::move(weights);
    kernelSum = static_cast<int>(sum);
    taps = n;
    return true;
}

std::unique_ptr<Gdiplus::Bitmap> BlurFilter::blur(Gdiplus::Bitmap* source, float radius,
                                                  const Gdiplus::Rect* region, unsigned channelMask,
                                                  bool copyOthers) {
    if (!createKernel(radius)) {
        return nullptr;
    }
    const std::unique_ptr<Gdiplus::Bitmap> across =
        blurPass(source, region, channelMask, true, copyOthers);
    if (!across) {
        return nullptr;
    }
    return blurPass(across.get(), region, channelMask, false, copyOthers);
}

} // namespace Drawing::GDIPLUS
