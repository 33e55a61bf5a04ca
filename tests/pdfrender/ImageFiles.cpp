/*
 * Decodes PNG, JPEG and TIFF files into rasters of 0xAARRGGBB pixels, top row first, so that
 * results from different formats can be compared directly. PNG data arrives in that layout from
 * libpng, while JPEG and TIFF pixels are repacked here. The PNG and JPEG readers report failure as
 * an empty optional; the TIFF reader returns the pages it decoded before stopping. JPEG decoding
 * is split in two, so that the caller owns everything that must outlive a jump out of libjpeg.
 */
#include "ImageFiles.h"

#include <png.h>
#include <tiffio.h>

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <memory>

namespace PdfRenderTests {

namespace {

// unique_ptr calls its deleter only for a non-null pointer, so a failed fopen never reaches
// fclose.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

} // namespace

std::optional<Raster> readPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return std::nullopt;
    }
    image.format = PNG_FORMAT_BGRA; // memory order B G R A = 0xAARRGGBB little-endian
    Raster raster;
    raster.width = static_cast<int>(image.width);
    raster.height = static_cast<int>(image.height);
    raster.argb.resize(static_cast<std::size_t>(image.width) * image.height);
    // A row stride of 0 lets libpng use the minimum one, which matches the tightly packed vector.
    if (png_image_finish_read(&image, nullptr, raster.argb.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return std::nullopt;
    }
    return raster;
}

namespace {

// The manager must stay the first member: onJpegError casts libjpeg's pointer to it back to the
// whole struct.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return, so this jumps to the setjmp in decodeJpeg,
// which then returns false.
void onJpegError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

} // namespace

namespace {

// All state lives behind the pointers, so that nothing local is clobbered
// when libjpeg's error handler jumps back.
bool decodeJpeg(std::FILE* file, jpeg_decompress_struct* info, JpegError* error, Raster* out,
                std::vector<unsigned char>* row) {
    if (setjmp(error->jump) != 0) {
        return false;
    }
    jpeg_stdio_src(info, file);
    jpeg_read_header(info, TRUE);
    // Must be set between reading the header and starting decompression; the three bytes per pixel
    // assumed below depend on it.
    info->out_color_space = JCS_RGB;
    jpeg_start_decompress(info);
    out->width = static_cast<int>(info->output_width);
    out->height = static_cast<int>(info->output_height);
    out->argb.resize(static_cast<std::size_t>(out->width) * static_cast<std::size_t>(out->height));
    row->resize(static_cast<std::size_t>(out->width) * 3);
    while (info->output_scanline < info->output_height) {
        unsigned char* rows[] = {row->data()};
        // Taken before the read, because jpeg_read_scanlines advances output_scanline.
        const std::size_t y = info->output_scanline;
        jpeg_read_scanlines(info, rows, 1);
        for (std::size_t x = 0; x < static_cast<std::size_t>(out->width); ++x) {
            // JPEG has no alpha, so it is set opaque: bytes 20 40 C0 become 0xFF2040C0.
            out->argb[y * static_cast<std::size_t>(out->width) + x] =
                0xFF000000u | (static_cast<std::uint32_t>((*row)[3 * x]) << 16) |
                (static_cast<std::uint32_t>((*row)[3 * x + 1]) << 8) | (*row)[3 * x + 2];
        }
    }
    jpeg_finish_decompress(info);
    return true;
}

} // namespace

std::optional<Raster> readJpeg(const std::string& path) {
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return std::nullopt;
    }
    jpeg_decompress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.manager);
    // Comes after jpeg_std_error, which fills in the default handlers and would overwrite this
    // one.
    error.manager.error_exit = onJpegError;
    jpeg_create_decompress(&info);
    Raster raster;
    std::vector<unsigned char> row;
    const bool ok = decodeJpeg(file.get(), &info, &error, &raster, &row);
    // Runs after success and failure alike, releasing what libjpeg allocated before any jump.
    jpeg_destroy_decompress(&info);
    if (!ok) {
        return std::nullopt;
    }
    return raster;
}

std::vector<Raster> readTiffPages(const std::string& path) {
    std::vector<Raster> pages;
    // This setting is process-wide and stays in force after the function returns.
    TIFFSetWarningHandler(nullptr);
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    if (tiff == nullptr) {
        return pages;
    }
    do {
        std::uint32_t w = 0;
        std::uint32_t h = 0;
        TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &w);
        TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &h);
        Raster raster;
        raster.width = static_cast<int>(w);
        raster.height = static_cast<int>(h);
        raster.argb.resize(static_cast<std::size_t>(w) * h);
        // ABGR in memory order, bottom-up unless ORIENTATION_TOPLEFT is asked.
        if (TIFFReadRGBAImageOriented(tiff, w, h, raster.argb.data(), ORIENTATION_TOPLEFT, 0) ==
            0) {
            break;
        }
        for (std::uint32_t& p : raster.argb) {
            // Swaps red and blue: 0xFFC04020 from libtiff becomes 0xFF2040C0.
            p = (TIFFGetA(p) << 24) | (TIFFGetR(p) << 16) | (TIFFGetG(p) << 8) | TIFFGetB(p);
        }
        pages.push_back(std::move(raster));
    } while (TIFFReadDirectory(tiff) != 0);
    TIFFClose(tiff);
    return pages;
}

} // namespace PdfRenderTests
