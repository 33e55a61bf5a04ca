/*
 * Encodes a synthetic page straight with libpng and libtiff into a byte vector that the caller
 * passes in and can reuse. libpng hands its output to an append callback. libtiff has to go back
 * and patch what it wrote, so it works through seekable callbacks over a MemoryFile that refers to
 * the same vector. Both entry points clear the vector first, so it ends up holding one run's file
 * while its capacity is kept.
 */
#include "CodecBaselines.h"

#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

namespace Bench {
namespace {

void appendPng(png_structp png, png_bytep data, png_size_t length) {
    auto& out = *static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out.insert(out.end(), data, data + length);
}
void noFlush(png_structp) {}

// A TIFF file over a byte vector.
struct MemoryFile {
    // A reference, so the bytes land directly in the caller's vector, which must outlive the TIFF
    // handle.
    std::vector<std::uint8_t>& bytes;
    std::uint64_t position = 0;
};

tmsize_t readMemory(thandle_t h, void* data, tmsize_t size) {
    auto& f = *static_cast<MemoryFile*>(h);
    // Clamped to what is left: with 10 bytes and position 8, a request for 4 gives 2; at or past
    // the end it gives 0.
    const auto n = static_cast<tmsize_t>(
        std::min<std::uint64_t>(static_cast<std::uint64_t>(size),
                                f.position < f.bytes.size() ? f.bytes.size() - f.position : 0));
    std::memcpy(data, f.bytes.data() + f.position, static_cast<std::size_t>(n));
    f.position += static_cast<std::uint64_t>(n);
    return n;
}
tmsize_t writeMemory(thandle_t h, void* data, tmsize_t size) {
    auto& f = *static_cast<MemoryFile*>(h);
    const std::uint64_t end = f.position + static_cast<std::uint64_t>(size);
    // Grows only when the write passes the end. Overwriting earlier bytes, such as the directory
    // offset in the TIFF header, leaves the size alone.
    if (end > f.bytes.size()) {
        f.bytes.resize(end);
    }
    std::memcpy(f.bytes.data() + f.position, data, static_cast<std::size_t>(size));
    f.position = end;
    return size;
}
toff_t seekMemory(thandle_t h, toff_t offset, int whence) {
    auto& f = *static_cast<MemoryFile*>(h);
    // toff_t is unsigned, so the offset is made signed to let a seek go backwards: 100 bytes,
    // SEEK_END and -10 give 90.
    const auto delta = static_cast<std::int64_t>(offset);
    f.position = static_cast<std::uint64_t>((whence == SEEK_SET ? 0
                                             : whence == SEEK_CUR
                                                 ? static_cast<std::int64_t>(f.position)
                                                 : static_cast<std::int64_t>(f.bytes.size())) +
                                            delta);
    return f.position;
}
int closeMemory(thandle_t) {
    return 0;
}
toff_t sizeMemory(thandle_t h) {
    return static_cast<MemoryFile*>(h)->bytes.size();
}
// Returning 0 tells libtiff that there is no mapping, so it uses the read callback instead.
int mapNothing(thandle_t, void**, toff_t*) {
    return 0;
}
void unmapNothing(thandle_t, void*, toff_t) {}

bool writePng(png_structp png, png_infop info, const SyntheticPage& page) {
    // libpng reports an error by jumping back here, where setjmp then returns non-zero. No local
    // in this function has a destructor that the jump would skip.
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_set_IHDR(png, info, static_cast<png_uint_32>(page.width),
                 static_cast<png_uint_32>(page.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // This and the filler call act on the rows passed in, not on the header, which has already
    // declared three 8-bit samples per pixel.
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (int y = 0; y < page.height; ++y) {
        png_write_row(png, page.pixels.data() + static_cast<std::size_t>(y) * page.stride);
    }
    png_write_end(png, info);
    return true;
}

} // namespace

void pngWithLibpngDefaults(const SyntheticPage& page, std::vector<std::uint8_t>& out) {
    out.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, &appendPng, &noFlush);
    // Control returns here after success and after a libpng error alike, so the structs are
    // destroyed on both paths.
    writePng(png, info, page);
    png_destroy_write_struct(&png, &info);
}

void tiffWithLibtiffDefaults(const SyntheticPage& page, std::vector<std::uint8_t>& out) {
    out.clear();
    MemoryFile file{out};
    TIFF* tiff = TIFFClientOpen("bench", "wm", &file, &readMemory, &writeMemory, &seekMemory,
                                &closeMemory, &sizeMemory, &mapNothing, &unmapNothing);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, page.width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, page.height);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // Zero asks libtiff for its default, worked out from the size of a row (2550 × 3 = 7650
    // bytes), so the width, samples and bits must be set before this.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    std::vector<std::uint8_t> row(static_cast<std::size_t>(page.width) * 3);
    for (int y = 0; y < page.height; ++y) {
        const std::uint8_t* src = page.pixels.data() + static_cast<std::size_t>(y) * page.stride;
        for (int x = 0; x < page.width; ++x) {
            // libtiff stores samples as given, so the swap is done here: 10, 20, 30, x becomes 30,
            // 20, 10.
            row[static_cast<std::size_t>(x) * 3] = src[x * 4 + 2];
            row[static_cast<std::size_t>(x) * 3 + 1] = src[x * 4 + 1];
            row[static_cast<std::size_t>(x) * 3 + 2] = src[x * 4];
        }
        TIFFWriteScanline(tiff, row.data(), static_cast<std::uint32_t>(y), 0);
    }
    TIFFWriteDirectory(tiff);
    TIFFClose(tiff);
}

} // namespace Bench
