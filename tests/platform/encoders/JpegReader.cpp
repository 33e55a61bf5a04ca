/*
 * Decodes a JPEG held in memory with libjpeg into 32-bit pixels, and records the header facts the
 * tests check. The frame marker is found by walking the raw bytes, the rest comes from the
 * decompressor. libjpeg errors are reported to gtest and leave the decode by longjmp, after which
 * the decompressor is still destroyed.
 */
#include "FormatReaders.h"

#include <gtest/gtest.h>

#include <cstdio>
#define XMD_H // keep jmorecfg.h from redefining the platform's INT32
#include <jpeglib.h>

#include <csetjmp>

namespace EncoderTests {
namespace {

// pub has to stay the first member: onError casts the jpeg_error_mgr pointer back to this struct
// to reach jump.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return, hence the jump.
[[noreturn]] void onError(j_common_ptr cinfo) {
    char message[JMSG_LENGTH_MAX];
    cinfo->err->format_message(cinfo, message);
    ADD_FAILURE() << "libjpeg: " << message;
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// Starts after the two-byte SOI and hops by segment length, which counts its own two bytes but not
// the marker. An APP0 at offset 2 with length 16 leads to offset 20. C4, C8 and CC lie in the
// range but are not frame headers. Gives 0 when none is found.
BYTE firstStartOfFrame(const BYTE* data, std::size_t size) {
    for (std::size_t i = 2; i + 4 <= size;) {
        if (data[i] != 0xFF) {
            return 0;
        }
        const BYTE marker = data[i + 1];
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
            marker != 0xCC) {
            return marker;
        }
        i += 2 + (std::size_t{data[i + 2]} << 8 | data[i + 3]);
    }
    return 0;
}

// The decode itself; the only frame libjpeg longjmps into. pixels is filled
// in place, so nothing with a destructor is created after setjmp.
bool decode(jpeg_decompress_struct& cinfo, ErrorManager& errors, const BYTE* data, std::size_t size,
            JpegFile& out) {
    if (setjmp(errors.jump) != 0) {
        return false;
    }
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    out.width = cinfo.image_width;
    out.height = cinfo.image_height;
    out.components = cinfo.num_components;
    out.jfif = cinfo.saw_JFIF_marker != 0;
    out.densityUnit = cinfo.density_unit;
    out.xDensity = cinfo.X_density;
    out.yDensity = cinfo.Y_density;
    for (int c = 0; c < cinfo.num_components && c < 3; ++c) {
        out.hSampling[c] = cinfo.comp_info[c].h_samp_factor;
        out.vSampling[c] = cinfo.comp_info[c].v_samp_factor;
    }
    // B, G, R, A in memory reads as a little-endian ARGB value, so rows decode straight into the
    // vector. The alpha byte is filled with 0xFF.
    cinfo.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&cinfo);
    out.pixels.width = cinfo.output_width;
    out.pixels.height = cinfo.output_height;
    out.pixels.argb.resize(std::size_t{cinfo.output_width} * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(out.pixels.argb.data() +
                                                  std::size_t{cinfo.output_scanline} * out.width);
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

} // namespace

bool readJpeg(const BYTE* data, std::size_t size, JpegFile& out) {
    out.startOfFrame = firstStartOfFrame(data, size);
    jpeg_decompress_struct cinfo{};
    ErrorManager errors{};
    cinfo.err = jpeg_std_error(&errors.pub);
    // Replaces the default handler, which would exit the process, so it must follow
    // jpeg_std_error.
    errors.pub.error_exit = &onError;
    jpeg_create_decompress(&cinfo);
    const bool ok = decode(cinfo, errors, data, size, out);
    jpeg_destroy_decompress(&cinfo);
    return ok;
}

} // namespace EncoderTests
