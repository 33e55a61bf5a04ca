// One blur pass over the rows or the columns of a 24-bit bitmap, on locked
// pixel memory.
//
// Both directions run the kernel tap by tap over whole runs of contiguous
// bytes (a row's samples for the horizontal pass, a row of the window for the
// vertical one), so the inner loops are plain multiply-adds the compiler can
// vectorise; the clipped windows at the ends of a line come out of the same
// loops by shortening each tap's run.
#include "raster/BlurFilter.h"
#include "raster/ExactDivision.h"
#include "raster/LockedBits.h"
#include "raster/PackedRgbBitmap.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace Drawing::GDIPLUS {

namespace {

constexpr int kBytesPerPixel = 3;

struct PassLayout {
    const Raster::LockedBits& in;
    const Raster::LockedBits& out;
    Gdiplus::Rect area; // inside the bitmap, not empty
    const std::vector<int>& kernel;
    unsigned channelMask;
};

// For each sample k of a line of count samples, the division by the sum of
// the weights whose source sample lies inside the line.
std::vector<Raster::ExactDivision> weightsUsed(const std::vector<int>& kernel, int count) {
    const int half = static_cast<int>(kernel.size() / 2);
    std::vector<Raster::ExactDivision> divisions;
    divisions.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        const int first = std::max(0, half - k);
        const int last = std::min(static_cast<int>(kernel.size()) - 1, half + count - 1 - k);
        std::int64_t sum = 0;
        for (int t = first; t <= last; ++t) {
            sum += kernel[static_cast<std::size_t>(t)];
        }
        divisions.emplace_back(sum);
    }
    return divisions;
}

// Writes the averaged samples of one pixel run, only the bytes of the mask.
template <class Acc>
void storeRun(const std::vector<Acc>& sums, std::uint8_t* target, int pixels, unsigned channelMask,
              const Raster::ExactDivision* divisionOfPixel, int divisionStep) {
    for (int k = 0; k < pixels; ++k) {
        const Raster::ExactDivision& division =
            divisionOfPixel[static_cast<std::ptrdiff_t>(k) * divisionStep];
        for (int c = 0; c < kBytesPerPixel; ++c) {
            if ((channelMask & (1u << c)) != 0) {
                const std::size_t i =
                    static_cast<std::size_t>(k) * kBytesPerPixel + static_cast<std::size_t>(c);
                target[i] = static_cast<std::uint8_t>(division.quotientOf(sums[i]));
            }
        }
    }
}

// Weight: a type that holds every weight; Acc: one that holds every weighted
// sum. Narrow types let the multiply-adds work on more samples at once.
template <class Weight, class Acc> void blurRows(const PassLayout& pass) {
    const int count = pass.area.Width;
    const int half = static_cast<int>(pass.kernel.size() / 2);
    const std::vector<Raster::ExactDivision> divisors = weightsUsed(pass.kernel, count);
    std::vector<Acc> sums(static_cast<std::size_t>(count) * kBytesPerPixel);
    const std::ptrdiff_t start = static_cast<std::ptrdiff_t>(pass.area.X) * kBytesPerPixel;
    for (int y = pass.area.Y; y < pass.area.Y + pass.area.Height; ++y) {
        const std::uint8_t* line = pass.in.row(y) + start;
        std::fill(sums.begin(), sums.end(), Acc(0));
        for (int t = 0; t < static_cast<int>(pass.kernel.size()); ++t) {
            const int offset = t - half;
            const int first = std::max(0, -offset);
            const int end = std::min(count, count - offset);
            const auto w = static_cast<Weight>(pass.kernel[static_cast<std::size_t>(t)]);
            if (first >= end || w == 0) {
                continue;
            }
            const std::uint8_t* from =
                line + static_cast<std::ptrdiff_t>(first + offset) * kBytesPerPixel;
            Acc* to = sums.data() + static_cast<std::ptrdiff_t>(first) * kBytesPerPixel;
            const int n = (end - first) * kBytesPerPixel;
            for (int i = 0; i < n; ++i) {
                to[i] += static_cast<Acc>(w) * static_cast<Weight>(from[i]);
            }
        }
        storeRun(sums, pass.out.row(y) + start, count, pass.channelMask, divisors.data(), 1);
    }
}

template <class Weight, class Acc> void blurColumns(const PassLayout& pass) {
    const int count = pass.area.Height;
    const int half = static_cast<int>(pass.kernel.size() / 2);
    const std::vector<Raster::ExactDivision> divisors = weightsUsed(pass.kernel, count);
    const int runBytes = pass.area.Width * kBytesPerPixel;
    std::vector<Acc> sums(static_cast<std::size_t>(runBytes));
    const std::ptrdiff_t start = static_cast<std::ptrdiff_t>(pass.area.X) * kBytesPerPixel;
    for (int k = 0; k < count; ++k) {
        std::fill(sums.begin(), sums.end(), Acc(0));
        const int first = std::max(0, half - k);
        const int last = std::min(static_cast<int>(pass.kernel.size()) - 1, half + count - 1 - k);
        for (int t = first; t <= last; ++t) {
            const auto w = static_cast<Weight>(pass.kernel[static_cast<std::size_t>(t)]);
            if (w == 0) {
                continue;
            }
            const std::uint8_t* from = pass.in.row(pass.area.Y + k + t - half) + start;
            Acc* to = sums.data();
            for (int i = 0; i < runBytes; ++i) {
                to[i] += static_cast<Acc>(w) * static_cast<Weight>(from[i]);
            }
        }
        // One divisor for the whole row of this window.
        storeRun(sums, pass.out.row(pass.area.Y + k) + start, pass.area.Width, pass.channelMask,
                 &divisors[static_cast<std::size_t>(k)], 0);
    }
}

// The rectangle to blur: region clipped to the bitmap, or the whole bitmap;
// empty when they do not meet. In 64 bits, as a caller's region may reach the
// ends of the int range.
Gdiplus::Rect blurArea(const Gdiplus::Rect* region, int width, int height) {
    if (region == nullptr) {
        return Gdiplus::Rect(0, 0, width, height);
    }
    const std::int64_t left = std::max<std::int64_t>(0, region->X);
    const std::int64_t top = std::max<std::int64_t>(0, region->Y);
    const std::int64_t right =
        std::min<std::int64_t>(width, static_cast<std::int64_t>(region->X) + region->Width);
    const std::int64_t bottom =
        std::min<std::int64_t>(height, static_cast<std::int64_t>(region->Y) + region->Height);
    if (left >= right || top >= bottom) {
        return Gdiplus::Rect();
    }
    return Gdiplus::Rect(static_cast<int>(left), static_cast<int>(top),
                         static_cast<int>(right - left), static_cast<int>(bottom - top));
}

} // namespace

std::unique_ptr<Gdiplus::Bitmap> BlurFilter::blurPass(Gdiplus::Bitmap* source,
                                                      const Gdiplus::Rect* region,
                                                      unsigned channelMask, bool horizontal,
                                                      bool copyOthers) {
    if (source == nullptr) {
        return nullptr;
    }
    const int width = static_cast<int>(source->GetWidth());
    const int height = static_cast<int>(source->GetHeight());
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    if (taps < 2) {
        return std::unique_ptr<Gdiplus::Bitmap>(
            source->Clone(0, 0, width, height, Gdiplus::PixelFormat24bppRGB));
    }

    std::unique_ptr<Gdiplus::Bitmap> result = Raster::PackedRgbBitmap::create(width, height);
    if (!result) {
        return nullptr;
    }
    {
        const Raster::LockedBits in(*source, width, height, Gdiplus::ImageLockModeRead,
                                    Gdiplus::PixelFormat24bppRGB);
        const Raster::LockedBits out(*result, width, height,
                                     static_cast<Gdiplus::ImageLockMode>(
                                         Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeWrite),
                                     Gdiplus::PixelFormat24bppRGB);
        if (!in.ok() || !out.ok()) {
            return nullptr;
        }
        // The new bitmap starts at 0; the bytes the pass leaves alone keep
        // the source's values when asked to. A pass over every channel of the
        // whole bitmap leaves none alone (the filter's usual case).
        const Gdiplus::Rect area = blurArea(region, width, height);
        const bool writesEveryByte = (channelMask & 7u) == 7u && area.X == 0 && area.Y == 0 &&
                                     area.Width == width && area.Height == height;
        if (copyOthers && !writesEveryByte) {
            const std::size_t rowBytes = static_cast<std::size_t>(width) * kBytesPerPixel;
            for (int y = 0; y < height; ++y) {
                std::memcpy(out.row(y), in.row(y), rowBytes);
            }
        }
        if (area.Width > 0 && area.Height > 0) {
            const PassLayout pass{in, out, area, kernel, channelMask};
            // Every kernel but the degenerate ones with a huge centre weight
            // has weights of 16 bits and weighted sums of 32.
            const int largest = *std::max_element(kernel.begin(), kernel.end());
            const bool narrow = largest <= std::numeric_limits<std::int16_t>::max() &&
                                static_cast<std::int64_t>(kernelSum) * 255 <=
                                    std::numeric_limits<std::int32_t>::max();
            if (horizontal) {
                narrow ? blurRows<std::int16_t, std::int32_t>(pass)
                       : blurRows<std::int64_t, std::int64_t>(pass);
            } else {
                narrow ? blurColumns<std::int16_t, std::int32_t>(pass)
                       : blurColumns<std::int64_t, std::int64_t>(pass);
            }
        }
    }
    return result;
}

} // namespace Drawing::GDIPLUS
