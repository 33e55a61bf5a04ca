/*
 * Draws one of two scenes on a Cairo image surface and compresses the pixels to PNG, TIFF or JPEG
 * in memory. renderWithCairo owns the surface: a draw function paints and flushes it, then one
 * writer walks its rows through Cairo's data pointer and stride. The writers differ in how the
 * four-byte pixels become three samples: libpng and libjpeg are told the layout, while for libtiff
 * each row is repacked by hand.
 */
#include "CairoBaseline.h"

#include "PageScene.h"

#include <cairo.h>
#include <cstdio> // before jpeglib.h, which uses FILE
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace Bench {

namespace {

// With these deleters the unique_ptrs release the Cairo handles on every way out, including the
// exceptions thrown by the PNG and TIFF writers.
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

void drawScene(cairo_surface_t* surface) {
    std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface));
    cairo_set_source_rgb(cr.get(), 1.0, 1.0, 1.0);
    cairo_paint(cr.get());
    // Scene units are 1/96 inch, so at 300 dpi one unit is 3.125 pixels. The scale applies to line
    // widths as well as to coordinates.
    cairo_scale(cr.get(), static_cast<double>(kDpi) / 96.0, static_cast<double>(kDpi) / 96.0);
    cairo_set_fill_rule(cr.get(), CAIRO_FILL_RULE_EVEN_ODD);
    for (const ScenePath& path : pageScene()) {
        cairo_move_to(cr.get(), path.start.x, path.start.y);
        // Three points make one curve: two control points and the end. An incomplete group at the
        // tail is skipped, so 7 points give two curves.
        for (std::size_t i = 0; i + 2 < path.curves.size(); i += 3) {
            cairo_curve_to(cr.get(), path.curves[i].x, path.curves[i].y, path.curves[i + 1].x,
                           path.curves[i + 1].y, path.curves[i + 2].x, path.curves[i + 2].y);
        }
        cairo_close_path(cr.get());
        cairo_set_source_rgba(cr.get(), path.fill[0] / 255.0, path.fill[1] / 255.0,
                              path.fill[2] / 255.0, path.fillOpacity);
        // Keeps the path so that the stroke below can use it again. cairo_stroke then clears it,
        // and the next shape starts with an empty path.
        cairo_fill_preserve(cr.get());
        cairo_set_source_rgb(cr.get(), path.stroke[0] / 255.0, path.stroke[1] / 255.0,
                             path.stroke[2] / 255.0);
        cairo_set_line_width(cr.get(), path.strokeWidth);
        cairo_stroke(cr.get());
    }
    // Cairo requires a flush before its pixels are read directly, as the writers do next.
    cairo_surface_flush(surface);
}

// Translucent strokes straight with a translucent source: a butt-ended
// straight stroke has no overlapping parts to group.
void drawStrokes(cairo_surface_t* surface) {
    std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface));
    cairo_set_source_rgb(cr.get(), 1.0, 1.0, 1.0);
    cairo_paint(cr.get());
    cairo_scale(cr.get(), static_cast<double>(kDpi) / 96.0, static_cast<double>(kDpi) / 96.0);
    const double dash[2] = {kSceneDash[0], kSceneDash[1]};
    const double tiny[2] = {kTinyDash[0], kTinyDash[1]};
    for (const SceneStroke& s : strokeScene()) {
        cairo_set_source_rgba(cr.get(), s.color[0] / 255.0, s.color[1] / 255.0, s.color[2] / 255.0,
                              s.opacity);
        cairo_set_line_width(cr.get(), s.width);
        // A count of 0 turns dashing off. It is set for every stroke because the context would
        // otherwise keep the previous stroke's pattern.
        cairo_set_dash(cr.get(), s.tiny ? tiny : dash, s.dashed ? 2 : 0, 0.0);
        cairo_move_to(cr.get(), s.from.x, s.from.y);
        cairo_line_to(cr.get(), s.to.x, s.to.y);
        cairo_stroke(cr.get());
    }
    cairo_surface_flush(surface);
}

void writePng(cairo_surface_t* surface, std::vector<unsigned char>& out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng errors jump back here. The structs are freed first, and then the failure goes on as
    // an exception.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng failed");
    }
    // The lambda captures nothing, so it converts to the plain function pointer libpng needs; the
    // vector reaches it through the io pointer.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* bytes = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(p));
            bytes->insert(bytes->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, kPixelWidth, kPixelHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // 300 dpi in pixels per metre: 300 / 0.0254 ≈ 11811.
    png_set_pHYs(png, info, 11811, 11811, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    png_set_bgr(png);                         // Cairo's rows are B, G, R, x in memory
    png_set_filler(png, 0, PNG_FILLER_AFTER); // the x byte is stripped
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < kPixelHeight; ++y) {
        png_write_row(png, const_cast<png_bytep>(data + y * stride));
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
}

// libtiff on a growing block of memory, as the library drives it on its stream.
struct MemoryFile {
    std::vector<unsigned char>& bytes;
    toff_t position = 0;
};

// The file is opened for writing from scratch, so there is nothing to read back and this reports 0
// bytes.
tsize_t memoryRead(thandle_t, tdata_t, tsize_t) {
    return 0;
}
tsize_t memoryWrite(thandle_t handle, tdata_t data, tsize_t size) {
    auto* file = static_cast<MemoryFile*>(handle);
    const std::size_t end =
        static_cast<std::size_t>(file->position) + static_cast<std::size_t>(size);
    // Writes inside the existing bytes overwrite in place, as when libtiff goes back to fill in
    // the header's directory offset.
    if (end > file->bytes.size()) {
        file->bytes.resize(end);
    }
    std::memcpy(file->bytes.data() + file->position, data, static_cast<std::size_t>(size));
    file->position = end;
    return size;
}
toff_t memorySeek(thandle_t handle, toff_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(handle);
    // toff_t is unsigned, but a negative offset still lands right because the addition wraps: 100
    // plus -10 gives 90.
    const toff_t base = whence == SEEK_CUR   ? file->position
                        : whence == SEEK_END ? file->bytes.size()
                                             : 0;
    file->position = base + offset;
    return file->position;
}
int memoryClose(thandle_t) {
    return 0;
}
toff_t memorySize(thandle_t handle) {
    return static_cast<MemoryFile*>(handle)->bytes.size();
}
// Returning 0 reports that the memory cannot be mapped.
int memoryMap(thandle_t, tdata_t*, toff_t*) {
    return 0;
}
void memoryUnmap(thandle_t, tdata_t, toff_t) {}

// Expects an empty vector: writing starts at offset 0, and older bytes past the new end would
// stay.
void writeTiff(cairo_surface_t* surface, std::vector<unsigned char>& out) {
    MemoryFile file{out};
    TIFF* tiff = TIFFClientOpen("page", "w", &file, memoryRead, memoryWrite, memorySeek,
                                memoryClose, memorySize, memoryMap, memoryUnmap);
    if (tiff == nullptr) {
        throw std::runtime_error("libtiff failed");
    }
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kPixelWidth);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kPixelHeight);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    // The default strip height follows from the row size, so it is asked for after the width,
    // samples and bits are set.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<unsigned char> row(static_cast<std::size_t>(kPixelWidth) * 3);
    for (int y = 0; y < kPixelHeight; ++y) {
        const unsigned char* source = data + y * stride;
        for (int x = 0; x < kPixelWidth; ++x) {
            // Cairo's B, G, R, x turns into R, G, B here, since libtiff takes the samples in the
            // order given.
            row[x * 3 + 0] = source[x * 4 + 2];
            row[x * 3 + 1] = source[x * 4 + 1];
            row[x * 3 + 2] = source[x * 4 + 0];
        }
        TIFFWriteScanline(tiff, row.data(), static_cast<std::uint32_t>(y), 0);
    }
    // Closing writes the last buffered strip and the directory through the callbacks, so file must
    // still be alive and out is complete only after this call.
    TIFFClose(tiff);
}

void writeJpeg(cairo_surface_t* surface, std::vector<unsigned char>& out) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer, libjpeg allocates one with malloc and replaces it as it grows; the
    // caller has to free the result.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = kPixelWidth;
    cinfo.image_height = kPixelHeight;
    cinfo.input_components = 4;
    // A libjpeg-turbo extension that reads four-byte pixels and ignores the fourth, so no row copy
    // is needed. It must be set before jpeg_set_defaults, which chooses its settings from the
    // input colour space.
    cinfo.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // jpeg_write_scanlines advances next_scanline, which therefore serves as both the loop counter
    // and the row index.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(data + cinfo.next_scanline * stride);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The final pointer and size are set by jpeg_finish_compress. Destroying the compressor does
    // not free this buffer, so it can still be copied here.
    out.assign(buffer, buffer + size);
    std::free(buffer);
}

} // namespace

std::vector<unsigned char> renderWithCairo(Encoding encoding, Scene scene) {
    // CAIRO_FORMAT_RGB24 stores each pixel in four bytes with one unused, which is why the writers
    // step by 4.
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, kPixelWidth, kPixelHeight));
    if (scene == Scene::Strokes) {
        drawStrokes(surface.get());
    } else {
        drawScene(surface.get());
    }
    // Starts empty for each call, as writeTiff needs.
    std::vector<unsigned char> out;
    switch (encoding) {
    case Encoding::Png:
        writePng(surface.get(), out);
        break;
    case Encoding::TiffLzw:
        writeTiff(surface.get(), out);
        break;
    case Encoding::Jpeg90:
        writeJpeg(surface.get(), out);
        break;
    }
    return out;
}

} // namespace Bench
