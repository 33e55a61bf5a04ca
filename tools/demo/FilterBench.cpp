/*
 * Draws demo pages into bitmap contexts backed by memory streams and times single operations on
 * them. A page is started and drawn before the clock runs and endPage is not called, so the page's
 * normal writing step is not part of the figures. The reduction goes through ReducingOutputContext
 * and is then set against a bare quantizer run over the pixels of that same page, with a ratio of
 * 1.5 as the mark.
 */
#include "FilterBench.h"

#include "DemoPage.h"
#include "FilterPictures.h"
#include "ReducingOutputContext.h"

#include "Core/IO/MemoryStream.h"
#include "platform/Gdiplus.h"
#include "raster/NeuQuant.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace Demo {

namespace {

using Clock = std::chrono::steady_clock;
using Core::SmartPtr;

// At 300 dpi this becomes 816 / 96 * 300 = 2550 pixels, and the height 1056 / 96 * 300 = 3300.
constexpr float kLetterWidth = 816.0f; // 8.5 inch in 1/96 inch
constexpr float kLetterHeight = 1056.0f;
constexpr int kRuns = 3;

// The fastest of kRuns runs, in milliseconds.
double fastestMs(const std::function<void()>& run) {
    // Larger than any real run takes, so the first measurement replaces it. Keeping the minimum
    // drops runs that other work on the machine slowed down.
    double best = 1e30;
    for (int i = 0; i < kRuns; ++i) {
        const Clock::time_point start = Clock::now();
        run();
        best =
            std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return best;
}

Drawing::ImageEncodingProperties letterAt300Dpi(bool transparent) {
    Drawing::ImageEncodingProperties properties;
    properties.resolutionX = 300.0f;
    properties.resolutionY = 300.0f;
    properties.transparentBackground = transparent;
    return properties;
}

// The contexts need a stream to write to; one in memory keeps disk speed out of the benchmark.
SmartPtr<Core::IO::Stream> discard() {
    return SmartPtr<Core::IO::Stream>(new Core::IO::MemoryStream());
}

void benchFilter() {
    const SmartPtr<Drawing::Image> image = filterSampleImage();
    for (const int mode : {0, 1, 2}) {
        // A new context for each mode, so no mode starts from pixels that another one filtered.
        SmartPtr<Drawing::GDIPLUS::BitmapOutputContext> context(
            new Drawing::GDIPLUS::BitmapOutputContext("image/png", discard(), letterAt300Dpi(true),
                                                      -1));
        context->startPage(Drawing::SizeF(kLetterWidth, kLetterHeight));
        demoDocument()[0].draw(*context);
        // Enabled only after the demo page is drawn, so that drawing is already on the bitmap and
        // only drawImage is timed with the filter on. The timed runs share this page: later runs
        // draw over the result of earlier ones.
        context->enableFilter({3.0f, mode});
        const double ms =
            fastestMs([&] { context->drawImage(image, 300.0f, 600.0f, 200.0f, 140.0f, 0); });
        std::printf("drawImage, filter mode %d, radius 3, 2550 x 3300: %8.1f ms\n", mode, ms);
    }
}

// The page's pixels as packed 24-bit rows.
std::vector<std::uint8_t> packedPixels(Gdiplus::Bitmap& page) {
    const int width = static_cast<int>(page.GetWidth());
    const int height = static_cast<int>(page.GetHeight());
    const Gdiplus::Rect whole(0, 0, width, height);
    Gdiplus::BitmapData data{};
    std::vector<std::uint8_t> packed;
    // Asking for 24 bits makes GDI+ convert the page if it is stored in another format. When the
    // lock fails the result is an empty vector.
    if (page.LockBits(&whole, Gdiplus::ImageLockModeRead, Gdiplus::PixelFormat24bppRGB, &data) !=
        Gdiplus::Ok) {
        return packed;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3u;
    packed.resize(rowBytes * static_cast<std::size_t>(height));
    // GDI+ pads rows to a multiple of four bytes: 2550 pixels take 7650 bytes but a stride of
    // 7652. Copying row by row leaves the padding out, and the signed offset also suits a negative
    // stride.
    for (int y = 0; y < height; ++y) {
        std::memcpy(packed.data() + rowBytes * static_cast<std::size_t>(y),
                    static_cast<const std::uint8_t*>(data.Scan0) +
                        static_cast<std::ptrdiff_t>(y) * data.Stride,
                    rowBytes);
    }
    page.UnlockBits(&data);
    return packed;
}

void benchReduction(std::size_t pageNumber) {
    const DemoPage& demo = demoDocument()[pageNumber];
    Drawing::ImageEncodingProperties properties = letterAt300Dpi(false);
    properties.colorReduction = 8;
    SmartPtr<ReducingOutputContext> context(
        new ReducingOutputContext("image/png", discard(), properties, -1));
    context->startPage(Drawing::SizeF(kLetterWidth, kLetterHeight));
    demo.draw(*context);

    const double reduction = fastestMs([&] { context->reducePage(); });

    // Packed outside the timed part, so the plain pass is charged for learning and mapping only.
    const std::vector<std::uint8_t> packed = packedPixels(*context->page());
    std::vector<std::uint8_t> indices(packed.size() / 3);
    const double plain = fastestMs([&] {
        // Built anew in every run, so each one pays for the whole learning phase.
        Drawing::GDIPLUS::Raster::NeuQuant quantizer(
            packed.data(), packed.size(), Drawing::GDIPLUS::Raster::NeuQuant::kFastestSampleFactor);
        quantizer.learn();
        for (std::size_t i = 0; i < indices.size(); ++i) {
            indices[i] = static_cast<std::uint8_t>(
                quantizer.nearest(packed[3 * i], packed[3 * i + 1], packed[3 * i + 2]));
        }
    });
    // For example, 30 ms against 24 ms gives 1.25 and prints "within"; exactly 1.5 still counts as
    // within.
    std::printf("mode 8 reduction of \"%s\": %8.1f ms; plain NeuQuant pass %8.1f ms; ratio "
                "%.2f (%s 1.5)\n",
                demo.title, reduction, plain, reduction / plain,
                reduction <= 1.5 * plain ? "within" : "NOT within");
}

} // namespace

void runFilterBenchmark() {
    std::printf("fastest of %d runs each\n", kRuns);
    benchFilter();
    for (std::size_t page = 0; page < demoDocument().size(); ++page) {
        benchReduction(page);
    }
}

} // namespace Demo
