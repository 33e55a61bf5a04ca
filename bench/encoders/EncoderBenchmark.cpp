// The platform's PNG and LZW TIFF encoders against the codec libraries used
// the old way, on the same synthetic 300 dpi pages in one run: the ratio of
// the times (and the "bytes" counters) is what matters, whatever the machine.
#include "../GdiplusSession.h"
#include "CodecBaselines.h"
#include "SyntheticPage.h"
#include "support/TestStream.h"

#include "platform/Gdiplus.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bench::PageKind;

// The function-local static starts GDI+ on the first call and shuts it down at process exit, so
// the library cases share one session.
const Bench::GdiplusSession& session() {
    static const Bench::GdiplusSession s;
    return s;
}

CLSID encoderFor(const std::u16string& mime) {
    UINT count = 0;
    UINT size = 0;
    Gdiplus::GetImageEncodersSize(&count, &size);
    // The size is in bytes, so it is rounded up to whole max_align_t units to give the cast array
    // proper alignment: with 16-byte units, 100 bytes take 7 units.
    std::vector<std::max_align_t> block((size + sizeof(std::max_align_t) - 1) /
                                        sizeof(std::max_align_t));
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(block.data());
    Gdiplus::GetImageEncoders(count, size, codecs);
    for (UINT i = 0; i < count; ++i) {
        // Compares the characters, not the pointers, because the left side is a std::u16string.
        if (mime == codecs[i].MimeType) {
            return codecs[i].Clsid;
        }
    }
    // A MIME type with no match gives an all-zero CLSID, and the caller gets no other sign of it.
    return CLSID{};
}

// The page as the bitmap contexts hold it: a 24-bit GDI+ bitmap.
std::unique_ptr<Gdiplus::Bitmap> pageBitmap(PageKind kind) {
    const Bench::SyntheticPage& page = Bench::syntheticPage(kind);
    auto bitmap =
        std::make_unique<Gdiplus::Bitmap>(page.width, page.height, Gdiplus::PixelFormat24bppRGB);
    Gdiplus::BitmapData data{};
    const Gdiplus::Rect all(0, 0, page.width, page.height);
    // The lock asks for 32 bits per pixel although the bitmap has 24, so that the page's B,G,R,x
    // rows can be copied as they are. GDI+ converts between the two layouts.
    bitmap->LockBits(&all, Gdiplus::ImageLockModeWrite, Gdiplus::PixelFormat32bppRGB, &data);
    for (int y = 0; y < page.height; ++y) {
        // Copied row by row because the locked buffer has its own stride, which may differ from
        // the page's and may be negative, hence the signed offset.
        std::memcpy(static_cast<BYTE*>(data.Scan0) + static_cast<std::ptrdiff_t>(y) * data.Stride,
                    page.pixels.data() + static_cast<std::size_t>(y) * page.stride,
                    static_cast<std::size_t>(page.width) * 4);
    }
    // The converted pixels reach the bitmap here, so the bitmap must not be used before this call.
    bitmap->UnlockBits(&data);
    return bitmap;
}

void library(benchmark::State& state, const std::u16string& mime, PageKind kind) {
    // GDI+ must be running before pageBitmap creates the first bitmap. This and the rest of the
    // setup stay outside the timed loop.
    session();
    const auto bitmap = pageBitmap(kind);
    const CLSID clsid = encoderFor(mime);
    Gdiplus::EncoderParameters params{};
    // The parameter block stores a pointer to this variable, so it has to live as long as the loop
    // that saves with it.
    ULONG lzw = Gdiplus::EncoderValueCompressionLZW;
    params.Count = 1;
    params.Parameter[0].Guid = Gdiplus::EncoderCompression;
    params.Parameter[0].Type = Gdiplus::EncoderParameterValueTypeLong;
    params.Parameter[0].NumberOfValues = 1;
    params.Parameter[0].Value = &lzw;
    TestSupport::TestStream stream;
    for (auto _ : state) {
        // Cleared at the start of an iteration rather than at the end, so the last file is still
        // there for the bytes counter after the loop.
        stream.clear();
        // The compression parameter goes along for TIFF alone; PNG is saved with null parameters.
        if (Gdiplus::GdipSaveImageToStream(bitmap->GetNativeImage(), &stream, &clsid,
                                           mime == u"image/tiff" ? &params : nullptr) !=
            Gdiplus::Ok) {
            // Marks the case as failed in the report; the return then leaves out the counter.
            state.SkipWithError("save failed");
            return;
        }
        benchmark::DoNotOptimize(stream.bytes.data());
    }
    state.counters["bytes"] = static_cast<double>(stream.bytes.size());
}

void baseline(benchmark::State& state,
              void (*encode)(const Bench::SyntheticPage&, std::vector<std::uint8_t>&),
              PageKind kind) {
    const Bench::SyntheticPage& page = Bench::syntheticPage(kind);
    // Lives outside the loop, so later iterations reuse the capacity grown by the first and the
    // times are not dominated by reallocation. Both encoders clear it themselves.
    std::vector<std::uint8_t> out;
    for (auto _ : state) {
        encode(page, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}

} // namespace

// Each baseline is registered right before the library case for the same format and page, so the
// two times to compare sit next to each other in the report.
BENCHMARK_CAPTURE(baseline, png_libpng_defaults_document, Bench::pngWithLibpngDefaults,
                  PageKind::Document)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(library, png_document, u"image/png", PageKind::Document)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(baseline, png_libpng_defaults_photo, Bench::pngWithLibpngDefaults,
                  PageKind::Photo)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(library, png_photo, u"image/png", PageKind::Photo)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(baseline, tiff_libtiff_row_strips_document, Bench::tiffWithLibtiffDefaults,
                  PageKind::Document)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(library, tiff_lzw_document, u"image/tiff", PageKind::Document)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(baseline, tiff_libtiff_row_strips_photo, Bench::tiffWithLibtiffDefaults,
                  PageKind::Photo)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(library, tiff_lzw_photo, u"image/tiff", PageKind::Photo)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
