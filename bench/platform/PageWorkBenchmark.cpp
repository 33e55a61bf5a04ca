// Page-sized work of the platform layer and the drawing model, timed: the
// tests of the same work check its pixels only, since a time limit in a test
// fails on a busy machine.
#include "../GdiplusSession.h"

#include "Drawing/Bitmap.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>

namespace {

using namespace Gdiplus;

constexpr INT kPageW = 2550, kPageH = 3300; // Letter at 300 dpi

// Starts the session on the first call and keeps it until the program exits. The benchmarks that
// use GDI+ call this before creating any GDI+ object, so the session also outlives their locals.
const Bench::GdiplusSession& session() {
    static Bench::GdiplusSession platform;
    return platform;
}

void PathGradientOverAPage(benchmark::State& state) {
    session();
    Bitmap page(kPageW, kPageH, PixelFormat32bppRGB);
    Graphics g(&page);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    // An off-centre centre and a covering ellipse far larger than the page.
    const double cx = 850.0, cy = 1650.0;
    // Distance to the farthest corner, hypot(1700, 1650) or about 2369 pixels. The brush paints
    // nothing outside its path, so a smaller radius would leave the right-hand corners unpainted.
    const double d = std::hypot(kPageW - cx, kPageH - cy);
    GraphicsPath cover;
    cover.AddEllipse(static_cast<REAL>(cx - d), static_cast<REAL>(cy - d),
                     static_cast<REAL>(2.0 * d), static_cast<REAL>(2.0 * d));
    PathGradientBrush brush(&cover);
    brush.SetCenterPoint(PointF(static_cast<REAL>(cx), static_cast<REAL>(cy)));
    // Positions run from the path's edge (0) to the centre point (1): solid blue over the outer
    // half, then a blend to red within about 1185 pixels of the centre.
    const Color colors[] = {Color(255, 0, 0, 255), Color(255, 0, 0, 255), Color(255, 255, 0, 0)};
    const REAL positions[] = {0.0f, 0.5f, 1.0f};
    brush.SetInterpolationColors(colors, positions, 3);
    // Bitmap and brush are set up outside the loop, so only the fill is timed.
    for (auto _ : state) {
        g.FillRectangle(&brush, 0.0f, 0.0f, static_cast<REAL>(kPageW), static_cast<REAL>(kPageH));
    }
}
BENCHMARK(PathGradientOverAPage)->Unit(benchmark::kMillisecond);

void LinearGradientOverAPage(benchmark::State& state) {
    session();
    Bitmap page(kPageW, kPageH, PixelFormat32bppRGB);
    Graphics g(&page);
    // Running from corner to corner, the gradient spans the page exactly once, without repeating,
    // and the colour changes along both axes.
    LinearGradientBrush brush(PointF(0.0f, 0.0f),
                              PointF(static_cast<REAL>(kPageW), static_cast<REAL>(kPageH)),
                              Color(255, 255, 0, 0), Color(255, 0, 0, 255));
    for (auto _ : state) {
        g.FillRectangle(&brush, 0.0f, 0.0f, static_cast<REAL>(kPageW), static_cast<REAL>(kPageH));
    }
}
BENCHMARK(LinearGradientOverAPage)->Unit(benchmark::kMillisecond);

void GetAndSetPixelOverAPage(benchmark::State& state) {
    session();
    Bitmap page(kPageW, kPageH, PixelFormat32bppARGB);
    GpBitmap* native = page.GetNativeBitmap();
    for (auto _ : state) {
        unsigned long long sum = 0;
        // Walks down the columns, so neighbouring calls touch different rows.
        for (INT x = 0; x < kPageW; ++x) {
            for (INT y = 0; y < kPageH; ++y) {
                ARGB c = 0;
                GdipBitmapGetPixel(native, x, y, &c);
                sum += c;
                // Opaque, with x in the low bits; from the second iteration on, these are the
                // values read back. The sum needs 64 bits, as 8,415,000 such values overflow 32.
                GdipBitmapSetPixel(native, x, y, 0xFF000000u | static_cast<ARGB>(x));
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(GetAndSetPixelOverAPage)->Unit(benchmark::kMillisecond);

// Two one-axis passes: the cost follows the taps of each axis, not their
// product.
void LargeSmoothReduction(benchmark::State& state) {
    const int w = 1700, h = 2200, bpp = 3;
    Core::ByteArray data(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * bpp);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Rows are packed without padding, 5100 bytes each, which must match the stride given
            // to the bitmap. The casts below wrap at 256, so x = 300 stores 44.
            std::uint8_t* p = data.ptr() + (static_cast<std::size_t>(y) * w + x) * bpp;
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = 0;
        }
    }
    const Core::SmartPtr<Drawing::Bitmap> source(
        new Drawing::Bitmap(w, h, bpp, Drawing::ColorSpace::rgb(), data, w * bpp));
    for (auto _ : state) {
        // The target is at least a hundred times smaller on each axis, so every output pixel
        // gathers many source pixels.
        benchmark::DoNotOptimize(Drawing::BitmapConversionAlgorithms::resample(
            source, 17, 11, Drawing::ImageResamplingSmooth));
    }
}
BENCHMARK(LargeSmoothReduction)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
