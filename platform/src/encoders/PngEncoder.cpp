// PNG through libpng: 24-bit colour → 8-bit RGB; formats with alpha → 8-bit
// RGBA with straight alpha (premultiplied input is un-premultiplied by the
// lock); indexed → palette of the same bit depth with tRNS for entries whose
// alpha is below 255; resolution as pHYs in pixels per metre. No gAMA, sRGB or
// other ancillary chunks. Encoder parameters are ignored (the bit depth always
// follows the pixel format, whatever EncoderColorDepth asks).

#include "FormatEncoders.h"
#include "LockedRows.h"
#include "StreamSink.h"

#include <png.h>

#include <csetjmp>
#include <vector>

namespace Gdiplus::Encoders {
namespace {

struct PngLayout {
    PixelFormat lockFormat;
    int colorType;
    int bitDepth;
};

PngLayout layoutFor(PixelFormat format) {
    switch (format) {
    case PixelFormat1bppIndexed:
        return {format, PNG_COLOR_TYPE_PALETTE, 1};
    case PixelFormat4bppIndexed:
        return {format, PNG_COLOR_TYPE_PALETTE, 4};
    case PixelFormat8bppIndexed:
        return {format, PNG_COLOR_TYPE_PALETTE, 8};
    default:
        if (IsAlphaPixelFormat(format)) {
            return {PixelFormat32bppARGB, PNG_COLOR_TYPE_RGB_ALPHA, 8};
        }
        // Read as 32bppRGB, the layer's own store of 24-bit pages (a view, not
        // a converted copy); libpng drops the fourth byte (png_set_filler).
        return {PixelFormat32bppRGB, PNG_COLOR_TYPE_RGB, 8};
    }
}

// Everything one encode needs, built before libpng runs. libpng reports
// errors by longjmp back to writeImage; the frames it jumps over (libpng's and
// the callbacks below) hold nothing with a destructor.
struct PngJob {
    const SourceImage& image;
    PngLayout layout;
    StreamSink sink;
    LockedRows rows;
    std::vector<png_color> plte;
    std::vector<png_byte> trns;
    png_structp png = nullptr;
    png_infop info = nullptr;
    Status failure = GenericError;

    PngJob(const SourceImage& img, IStream* stream)
        : image(img), layout(layoutFor(img.format)), sink(stream), rows(img, layout.lockFormat) {}
    ~PngJob() {
        if (png != nullptr) {
            png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
        }
    }
    PngJob(const PngJob&) = delete;
    PngJob& operator=(const PngJob&) = delete;
};

void onError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void onWarning(png_structp, png_const_charp) {}
void onFlush(png_structp) {}

void onWrite(png_structp png, png_bytep data, png_size_t length) {
    PngJob& job = *static_cast<PngJob*>(png_get_io_ptr(png));
    if (job.sink.write(data, length) != Ok) {
        job.failure = job.sink.status();
        png_error(png, "stream write failed");
    }
}

Status buildPalette(PngJob& job) {
    std::vector<ARGB> entries;
    if (Status s = readPalette(job.image, entries); s != Ok) {
        return s;
    }
    std::size_t trnsCount = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ARGB c = entries[i];
        job.plte.push_back({static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8),
                            static_cast<png_byte>(c)});
        job.trns.push_back(static_cast<png_byte>(c >> 24));
        if ((c >> 24) != 0xFFu) {
            trnsCount = i + 1;
        }
    }
    job.trns.resize(trnsCount);
    return Ok;
}

// Returns false on failure with job.failure set. The only function of the
// encoder that libpng may longjmp into.
bool writeImage(PngJob& job) {
    png_structp png = job.png;
    png_infop info = job.info;
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_set_write_fn(png, &job, &onWrite, &onFlush);
    png_set_IHDR(png, info, job.image.width, job.image.height, job.layout.bitDepth,
                 job.layout.colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!job.plte.empty()) {
        png_set_PLTE(png, info, job.plte.data(), static_cast<int>(job.plte.size()));
    }
    if (!job.trns.empty()) {
        png_set_tRNS(png, info, job.trns.data(), static_cast<int>(job.trns.size()), nullptr);
    }
    png_set_pHYs(png, info, pixelsPerMetre(job.image.dpiX), pixelsPerMetre(job.image.dpiY),
                 PNG_RESOLUTION_METER);
    png_write_info(png, info);
    if (job.layout.colorType != PNG_COLOR_TYPE_PALETTE) {
        png_set_bgr(png); // locked rows are B,G,R,x or B,G,R,A
    }
    if (job.layout.colorType == PNG_COLOR_TYPE_RGB) {
        png_set_filler(png, 0, PNG_FILLER_AFTER); // written as R,G,B
    }
    for (UINT y = 0; y < job.image.height; ++y) {
        const BYTE* row = job.rows.row(y);
        if (row == nullptr) {
            job.failure = job.rows.status();
            return false;
        }
        png_write_row(png, row);
    }
    png_write_end(png, info);
    return true;
}

} // namespace

Status encodePng(const SourceImage& image, IStream* stream, const EncoderParameters*) {
    if (image.width > PNG_UINT_31_MAX || image.height > PNG_UINT_31_MAX) {
        return ValueOverflow;
    }
    PngJob job(image, stream);
    if (job.layout.colorType == PNG_COLOR_TYPE_PALETTE) {
        if (Status s = buildPalette(job); s != Ok) {
            return s;
        }
    }
    job.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &onError, &onWarning);
    if (job.png == nullptr) {
        return OutOfMemory;
    }
    job.info = png_create_info_struct(job.png);
    if (job.info == nullptr) {
        return OutOfMemory;
    }
    // Refuse rather than allocate for absurd sizes; libpng's own limit is
    // 1,000,000 by default, and the layer's bitmaps are far smaller.
    png_set_user_limits(job.png, maxSide, maxSide);
    if (!writeImage(job)) {
        return job.failure;
    }
    return job.sink.flush();
}

} // namespace Gdiplus::Encoders
