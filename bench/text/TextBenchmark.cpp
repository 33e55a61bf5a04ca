// 2,000 glyphs of body text per page in one font: the library's text drawing
// (a GraphicsOutputContext on a 24-bit page bitmap, one drawText per line,
// through GDI+ driver strings) against the same glyphs shown straight with
// Cairo, in one run: the ratio of the two times is the figure that counts.
//
// TEXT_BENCHMARK_DUMP=folder writes both pages there as PNG.
#include "../GdiplusSession.h"
#include "CairoTextBaseline.h"
#include "TextPage.h"

#include "Core/SmartPtr.h"
#include "Core/String.h"
#include "Drawing/Brush.h"
#include "Drawing/Font.h"
#include "graphics/GraphicsOutputContext.h"
#include "platform/Gdiplus.h"

#include <benchmark/benchmark.h>

#include <cairo.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

using Core::SmartPtr;

Bench::GdiplusSession& platform() {
    static Bench::GdiplusSession p;
    return p;
}

class LibraryPage {
public:
    explicit LibraryPage(const TextBench::TextPage& page)
        : page_(page), bitmap_(page.widthPixels, page.heightPixels, Gdiplus::PixelFormat24bppRGB),
          graphics_(&bitmap_), font_(new Drawing::Font(TextBench::kFamily, page.emPixels)),
          black_(new Drawing::SolidColorBrush(
              SmartPtr<Drawing::Color>(new Drawing::RGBColor(0, 0, 0)), 1.0f)) {
        for (const std::u16string& line : page.lines) {
            lines_.emplace_back(line.c_str());
        }
    }

    // A page as the renderer draws one: a fresh context on the surface, the
    // font set once, one drawText per line.
    void draw() {
        graphics_.Clear(Gdiplus::Color(255, 255, 255));
        SmartPtr<Drawing::GDIPLUS::GraphicsOutputContext> context(
            new Drawing::GDIPLUS::GraphicsOutputContext(graphics_, nullptr));
        context->startPage(Drawing::SizeF(static_cast<float>(page_.widthPixels),
                                          static_cast<float>(page_.heightPixels)));
        context->setFont(font_);
        context->setFill(black_);
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            context->drawText(lines_[i], 0, page_.lineX[i], page_.lineY[i], 0.0f, false);
        }
        context->endPage();
    }

    // The page as a Cairo RGB24 surface (a copy); the caller destroys it.
    cairo_surface_t* copy() {
        cairo_surface_t* out =
            cairo_image_surface_create(CAIRO_FORMAT_RGB24, page_.widthPixels, page_.heightPixels);
        Gdiplus::BitmapData data{};
        const Gdiplus::Rect all(0, 0, page_.widthPixels, page_.heightPixels);
        if (bitmap_.LockBits(&all, Gdiplus::ImageLockModeRead, Gdiplus::PixelFormat32bppRGB,
                             &data) == Gdiplus::Ok) {
            cairo_surface_flush(out);
            const int stride = cairo_image_surface_get_stride(out);
            unsigned char* target = cairo_image_surface_get_data(out);
            for (int y = 0; y < page_.heightPixels; ++y) {
                std::memcpy(target + static_cast<std::ptrdiff_t>(y) * stride,
                            static_cast<const unsigned char*>(data.Scan0) +
                                static_cast<std::ptrdiff_t>(y) * data.Stride,
                            static_cast<std::size_t>(page_.widthPixels) * 4);
            }
            cairo_surface_mark_dirty(out);
            bitmap_.UnlockBits(&data);
        }
        return out;
    }

private:
    const TextBench::TextPage& page_;
    Gdiplus::Bitmap bitmap_;
    Gdiplus::Graphics graphics_;
    SmartPtr<Drawing::Font> font_;
    SmartPtr<Drawing::Brush> black_;
    std::vector<Core::String> lines_;
};

// Mean difference of the green channel between two RGB24 pages, in levels,
// and the share of pixels that differ by more than a quarter of the range.
void compare(cairo_surface_t* a, cairo_surface_t* b, double& meanLevels, double& farShare) {
    const int w = cairo_image_surface_get_width(a);
    const int h = cairo_image_surface_get_height(a);
    const int sa = cairo_image_surface_get_stride(a);
    const int sb = cairo_image_surface_get_stride(b);
    const unsigned char* pa = cairo_image_surface_get_data(a);
    const unsigned char* pb = cairo_image_surface_get_data(b);
    double sum = 0.0;
    long far = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int ga = pa[static_cast<std::ptrdiff_t>(y) * sa + x * 4 + 1];
            const int gb = pb[static_cast<std::ptrdiff_t>(y) * sb + x * 4 + 1];
            const int d = std::abs(ga - gb);
            sum += d;
            far += d > 64 ? 1 : 0;
        }
    }
    const double pixels = static_cast<double>(w) * h;
    meanLevels = sum / pixels;
    farShare = static_cast<double>(far) / pixels;
}

void dump(cairo_surface_t* page, const std::string& name) {
    if (const char* folder = std::getenv("TEXT_BENCHMARK_DUMP")) {
        cairo_surface_write_to_png(page, (std::string(folder) + "/" + name + ".png").c_str());
    }
}

void cairoBaseline(benchmark::State& state) {
    const int dpi = static_cast<int>(state.range(0));
    TextBench::CairoTextBaseline baseline(TextBench::textPage(dpi));
    for (auto _ : state) {
        baseline.draw();
    }
    dump(baseline.surface(), "cairo-" + std::to_string(dpi));
    state.counters["glyphs"] = static_cast<double>(TextBench::textPage(dpi).glyphs.size());
}

void library(benchmark::State& state) {
    platform();
    const int dpi = static_cast<int>(state.range(0));
    const TextBench::TextPage& page = TextBench::textPage(dpi);
    LibraryPage ours(page);
    for (auto _ : state) {
        ours.draw();
    }
    // Outside the timing: how far our page is from the baseline's.
    cairo_surface_t* mine = ours.copy();
    TextBench::CairoTextBaseline baseline(page);
    baseline.draw();
    double mean = 0.0, far = 0.0;
    compare(mine, baseline.surface(), mean, far);
    dump(mine, "library-" + std::to_string(dpi));
    cairo_surface_destroy(mine);
    state.counters["glyphs"] = static_cast<double>(page.glyphs.size());
    state.counters["diff_levels"] = mean;
    state.counters["diff_far_ppm"] = far * 1e6;
}

// Screen resolution and print resolution.
BENCHMARK(cairoBaseline)->Arg(96)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(library)->Arg(96)->Arg(300)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
