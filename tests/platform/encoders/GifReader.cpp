/*
 * Decodes a GIF held in memory with giflib and copies its screen size, global colour table and
 * first image's palette indices into a plain struct for the tests to compare. giflib pulls its
 * input through a callback that advances a cursor over the caller's bytes. Failures are reported
 * to gtest as well as returned, and colour entries are appended, so the output struct should start
 * out empty.
 */
#include "FormatReaders.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace EncoderTests {
namespace {

struct Memory {
    const BYTE* data;
    std::size_t size;
    std::size_t at = 0;
};

int readProc(GifFileType* gif, GifByteType* buf, int n) {
    Memory& m = *static_cast<Memory*>(gif->UserData);
    // Clamped to what is left, so a truncated file gives a short count, which giflib treats as a
    // read error. With 10 bytes left and 256 asked for, 10 are copied.
    const std::size_t count = std::min(static_cast<std::size_t>(n), m.size - m.at);
    std::memcpy(buf, m.data + m.at, count);
    m.at += count;
    return static_cast<int>(count);
}

} // namespace

bool readGif(const BYTE* data, std::size_t size, GifFile& out) {
    if (size < 6) {
        ADD_FAILURE() << "too short for GIF";
        return false;
    }
    out.version.assign(reinterpret_cast<const char*>(data), 6);
    Memory memory{data, size};
    int error = 0;
    GifFileType* gif = DGifOpen(&memory, &readProc, &error);
    if (gif == nullptr) {
        ADD_FAILURE() << "giflib: " << GifErrorString(error);
        return false;
    }
    bool ok = DGifSlurp(gif) == GIF_OK;
    if (!ok) {
        ADD_FAILURE() << "giflib: " << GifErrorString(gif->Error);
    }
    if (ok) {
        out.width = static_cast<UINT>(gif->SWidth);
        out.height = static_cast<UINT>(gif->SHeight);
        out.imageCount = gif->ImageCount;
        if (gif->SColorMap != nullptr) {
            for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
                const GifColorType c = gif->SColorMap->Colors[i];
                out.colorTable.push_back(0xFF000000u | ARGB{c.Red} << 16 | ARGB{c.Green} << 8 |
                                         c.Blue);
            }
        }
        if (gif->ImageCount > 0) {
            GraphicsControlBlock control{};
            // Without a graphics control block the lookup fails and transparentIndex keeps the
            // value the caller gave it.
            control.TransparentColor = NO_TRANSPARENT_COLOR;
            if (DGifSavedExtensionToGCB(gif, 0, &control) == GIF_OK) {
                out.transparentIndex = control.TransparentColor;
            }
            const SavedImage& image = gif->SavedImages[0];
            // giflib stores one byte per pixel, so the raster holds width times height indices.
            const std::size_t n = static_cast<std::size_t>(image.ImageDesc.Width) *
                                  static_cast<std::size_t>(image.ImageDesc.Height);
            out.indices.assign(image.RasterBits, image.RasterBits + n);
        }
    }
    DGifCloseFile(gif, &error);
    return ok;
}

} // namespace EncoderTests
