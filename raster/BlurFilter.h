#pragma once

#include "platform/Gdiplus.h"

#include <memory>
#include <vector>

namespace Drawing::GDIPLUS {

// A separable Gaussian blur with an integer kernel, run on the three color
// bytes of 24-bit pixels. One object serves one blur; it keeps the kernel of
// the last createKernel.
//
// Kernel: a radius r gives floor(5 r + 1.5) taps, raised to the next odd
// count; the weights are floor(g exp(-i^2 / 2r^2) + 0.5) for the distance i
// from the centre, with g = exp(half^2 / 2r^2) so that the outermost weights
// are 1. Radius 1 gives 1, 12, 55, 90, 55, 12, 1. Counts above kMaxTaps are
// refused (radius 10.1 and more, below -0.3, not finite). A radius whose
// weights would not fit a 32-bit integer (about 0.1 to 0.15) gets the one-tap
// kernel, as the radii below 0.1 do: it blurs nothing.
//
// A pass averages each sample of a line (a row, or a column) with the samples
// around it, weighted by the kernel; near the ends of a line only the weights
// that fall inside it count, and the sum is divided by the weights used
// (integer division). All arithmetic is integral.
class BlurFilter {
public:
    static constexpr unsigned kMaxTaps = 51;
    // Channel mask bits: bit n stands for byte n of a pixel (blue, green, red).
    static constexpr unsigned kAllChannels = 7;

    // Builds the kernel of radius (in pixels); false when the radius is
    // refused, leaving no kernel (taps 0).
    bool createKernel(float radius);

    // One pass over source in the given direction into a new 24-bit bitmap of
    // the same size. region (clipped to the bitmap; null for the whole bitmap)
    // bounds the lines and the samples they use. Bytes outside the region and
    // bytes whose channel bit is clear keep the source's value when
    // copyOthers is set, and are 0 otherwise. With fewer than two taps the
    // result is a plain 24-bit copy. Null when a bitmap cannot be made or
    // locked.
    std::unique_ptr<Gdiplus::Bitmap> blurPass(Gdiplus::Bitmap* source, const Gdiplus::Rect* region,
                                              unsigned channelMask, bool horizontal,
                                              bool copyOthers);

    // createKernel(radius), then a horizontal and a vertical pass. Null when
    // the radius is refused or a pass fails.
    std::unique_ptr<Gdiplus::Bitmap> blur(Gdiplus::Bitmap* source, float radius,
                                          const Gdiplus::Rect* region, unsigned channelMask,
                                          bool copyOthers);

    unsigned getTaps() const { return taps; }
    int getKernelSum() const { return kernelSum; }
    // taps weights, the centre at taps / 2.
    const std::vector<int>& getKernel() const { return kernel; }

private:
    void useOneTap();

    std::vector<int> kernel;
    int kernelSum = 0;
    unsigned taps = 0;
};

} // namespace Drawing::GDIPLUS
