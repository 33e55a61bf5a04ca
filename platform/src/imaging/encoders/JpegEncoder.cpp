// JPEG through libjpeg(-turbo): baseline JFIF, YCbCr with 2×2 chroma
// subsampling (4:2:0) at every quality, density in dots per inch from the
// image resolution. EncoderQuality (one Long, 0–100, default 75) goes through
// the IJG quality scaling. Alpha is dropped and indexed colours are expanded:
// every format is read as 24bpp B,G,R, which libjpeg-turbo takes as is.

#include "imaging/encoders/EncoderParams.h"
#include "imaging/encoders/FormatEncoders.h"
#include "imaging/encoders/LockedRows.h"
#include "imaging/encoders/StreamSink.h"

#include <cstdio> // jpeglib.h needs FILE
// jmorecfg.h would typedef INT32 as long, clashing with the platform's INT32;
// this guard (the one X11 uses) skips it. No public libjpeg struct uses INT32.
#define XMD_H
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <vector>

namespace Gdiplus::Encoders {
namespace {

constexpr ULONG kDefaultQuality = 75;
// Largest side the format can describe.
constexpr UINT kMaxJpegSide = JPEG_MAX_DIMENSION;
constexpr std::size_t kOutputBufferBytes = 64 * 1024;

// Everything one encode needs. libjpeg reports errors by longjmp back to
// compress(); the frames it jumps over (libjpeg's and the callbacks below) hold
// nothing with a destructor.
struct JpegJob {
    struct ErrorManager {
        jpeg_error_mgr pub;
        std::jmp_buf jump;
    };

    const SourceImage& image;
    IStream* stream;
    LockedRows rows;
    std::vector<JOCTET> buffer;
    ErrorManager errors{};
    jpeg_destination_mgr destination{};
    jpeg_compress_struct cinfo{};
    bool created = false;
    Status failure = GenericError;

    JpegJob(const SourceImage& img, IStream* s)
        : image(img), stream(s), rows(img, PixelFormat24bppRGB), buffer(kOutputBufferBytes) {}
    ~JpegJob() {
        if (created) {
            jpeg_destroy_compress(&cinfo);
        }
    }
    JpegJob(const JpegJob&) = delete;
    JpegJob& operator=(const JpegJob&) = delete;
};

JpegJob& jobOf(j_common_ptr cinfo) {
    return *static_cast<JpegJob*>(cinfo->client_data);
}

[[noreturn]] void onError(j_common_ptr cinfo) {
    std::longjmp(jobOf(cinfo).errors.jump, 1);
}
void onMessage(j_common_ptr) {}

void onInitDestination(j_compress_ptr cinfo) {
    JpegJob& job = jobOf(reinterpret_cast<j_common_ptr>(cinfo));
    job.destination.next_output_byte = job.buffer.data();
    job.destination.free_in_buffer = job.buffer.size();
}

boolean onEmptyBuffer(j_compress_ptr cinfo) {
    JpegJob& job = jobOf(reinterpret_cast<j_common_ptr>(cinfo));
    // libjpeg asks for the whole buffer to be written, whatever free_in_buffer says.
    if (Status s = writeAll(job.stream, job.buffer.data(), job.buffer.size()); s != Ok) {
        job.failure = s;
        std::longjmp(job.errors.jump, 1);
    }
    onInitDestination(cinfo);
    return TRUE;
}

void onTermDestination(j_compress_ptr cinfo) {
    JpegJob& job = jobOf(reinterpret_cast<j_common_ptr>(cinfo));
    const std::size_t used = job.buffer.size() - job.destination.free_in_buffer;
    if (Status s = writeAll(job.stream, job.buffer.data(), used); s != Ok) {
        job.failure = s;
        std::longjmp(job.errors.jump, 1);
    }
}

UINT16 densityOf(REAL dpi) {
    return static_cast<UINT16>(std::clamp(std::lround(static_cast<double>(dpi)), 1L, 65535L));
}

// Returns false on failure with job.failure set. The only function of the
// encoder that libjpeg may longjmp into.
bool compress(JpegJob& job, int quality) {
    jpeg_compress_struct& cinfo = job.cinfo;
    cinfo.err = jpeg_std_error(&job.errors.pub);
    job.errors.pub.error_exit = &onError;
    job.errors.pub.output_message = &onMessage;
    cinfo.client_data = &job;
    if (setjmp(job.errors.jump) != 0) {
        return false;
    }
    jpeg_create_compress(&cinfo);
    job.created = true;
    cinfo.client_data = &job;
    job.destination.init_destination = &onInitDestination;
    job.destination.empty_output_buffer = &onEmptyBuffer;
    job.destination.term_destination = &onTermDestination;
    cinfo.dest = &job.destination;

    cinfo.image_width = job.image.width;
    cinfo.image_height = job.image.height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    jpeg_set_colorspace(&cinfo, JCS_YCbCr);
    jpeg_set_quality(&cinfo, quality, TRUE); // TRUE: baseline-compatible tables
    cinfo.comp_info[0].h_samp_factor = 2;
    cinfo.comp_info[0].v_samp_factor = 2;
    cinfo.comp_info[1].h_samp_factor = 1;
    cinfo.comp_info[1].v_samp_factor = 1;
    cinfo.comp_info[2].h_samp_factor = 1;
    cinfo.comp_info[2].v_samp_factor = 1;
    cinfo.write_JFIF_header = TRUE;
    cinfo.density_unit = 1; // dots per inch
    cinfo.X_density = densityOf(job.image.dpiX);
    cinfo.Y_density = densityOf(job.image.dpiY);

    jpeg_start_compress(&cinfo, TRUE);
    for (UINT y = 0; y < job.image.height; ++y) {
        const BYTE* row = job.rows.row(y);
        if (row == nullptr) {
            job.failure = job.rows.status();
            return false;
        }
        // libjpeg does not write through the row pointer.
        JSAMPROW rowPointer = const_cast<JSAMPROW>(row);
        jpeg_write_scanlines(&cinfo, &rowPointer, 1);
    }
    jpeg_finish_compress(&cinfo);
    return true;
}

} // namespace

Status encodeJpeg(const SourceImage& image, IStream* stream, const EncoderParameters* params) {
    std::optional<ULONG> quality;
    if (Status s = findLong(params, EncoderQuality, quality); s != Ok) {
        return s;
    }
    if (quality && *quality > 100) {
        return InvalidParameter;
    }
    if (image.width > kMaxJpegSide || image.height > kMaxJpegSide) {
        return ValueOverflow;
    }
    JpegJob job(image, stream);
    // The IJG scale starts at 1; quality 0 is its coarsest setting too.
    const int q = static_cast<int>(std::max<ULONG>(quality.value_or(kDefaultQuality), 1));
    if (!compress(job, q)) {
        return job.failure;
    }
    return Ok;
}

} // namespace Gdiplus::Encoders
