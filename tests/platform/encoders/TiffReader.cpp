/*
 * Decodes a TIFF held in memory through libtiff's client I/O, so that tests can inspect its tags
 * and pixels. The opening routine hands libtiff a set of callbacks that work on one Memory cursor,
 * then walks the directories and copies each one's tags and scanlines into a TiffPage. Pixel
 * lookups later use only those copies, so pages stay usable after the handle is closed. Errors
 * from libtiff become test failures, while its warnings are dropped.
 */
#include "FormatReaders.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace EncoderTests {
namespace {

struct Memory {
    const BYTE* data;
    std::size_t size;
    // May lie beyond size after a seek; reads there deliver nothing.
    std::size_t at = 0;
};

Memory& memoryOf(thandle_t h) {
    return *static_cast<Memory*>(h);
}

tmsize_t readProc(thandle_t h, void* buf, tmsize_t n) {
    Memory& m = memoryOf(h);
    // The inner min keeps the unsigned subtraction from wrapping. With size 100, at 90 and n 20
    // the count is 10; with at 150 it is 0.
    const std::size_t count =
        std::min(static_cast<std::size_t>(n), m.size - std::min(m.at, m.size));
    std::memcpy(buf, m.data + m.at, count);
    m.at += count;
    return static_cast<tmsize_t>(count);
}
tmsize_t writeProc(thandle_t, void*, tmsize_t) {
    return -1;
}
toff_t seekProc(thandle_t h, toff_t off, int whence) {
    Memory& m = memoryOf(h);
    // toff_t is unsigned, so a backward offset arrives as a huge number and the cast restores its
    // sign: −8 from the end of 100 bytes gives 92.
    const auto delta = static_cast<std::int64_t>(off);
    std::int64_t target = whence == SEEK_SET   ? delta
                          : whence == SEEK_CUR ? static_cast<std::int64_t>(m.at) + delta
                                               : static_cast<std::int64_t>(m.size) + delta;
    // Refused before the cursor is touched, so a failed seek leaves the position as it was.
    if (target < 0) {
        return static_cast<toff_t>(-1);
    }
    m.at = static_cast<std::size_t>(target);
    return static_cast<toff_t>(m.at);
}
int closeProc(thandle_t) {
    return 0;
}
toff_t sizeProc(thandle_t h) {
    return memoryOf(h).size;
}
// Zero declines the mapping, which leaves readProc as the way to the data.
int mapProc(thandle_t, void**, toff_t*) {
    return 0;
}
void unmapProc(thandle_t, void*, toff_t) {}

// Text beyond 511 characters is cut off by vsnprintf. The nonzero result tells libtiff the error
// is handled, so its global handler stays quiet.
int reportError(TIFF*, void*, const char* module, const char* fmt, va_list ap) {
    char text[512];
    std::vsnprintf(text, sizeof text, fmt, ap);
    ADD_FAILURE() << "libtiff " << (module != nullptr ? module : "") << ": " << text;
    return 1;
}
int ignoreWarning(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

bool readPage(TIFF* tiff, TiffPage& page) {
    // These values stand for a missing tag wherever plain TIFFGetField is used; the Defaulted
    // calls fill in the TIFF default instead.
    std::uint32_t w = 0, h = 0;
    std::uint16_t compression = 0, photometric = 0, bps = 1, spp = 1, unit = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bps);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &page.rowsPerStrip);
    page.strips = TIFFNumberOfStrips(tiff);
    page.width = w;
    page.height = h;
    page.compression = compression;
    page.photometric = photometric;
    page.bitsPerSample = bps;
    page.samplesPerPixel = spp;
    page.resolutionUnit = unit;
    float xres = 0.0f, yres = 0.0f;
    if (TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &xres) == 1) {
        page.xResolution = xres;
    }
    if (TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &yres) == 1) {
        page.yResolution = yres;
    }
    std::uint16_t extraCount = 0;
    std::uint16_t* extra = nullptr;
    if (TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extra) == 1) {
        // The array belongs to libtiff, so it is copied out before the handle moves on.
        page.extraSamples.assign(extra, extra + extraCount);
    }
    std::uint16_t *r = nullptr, *g = nullptr, *b = nullptr;
    if (photometric == PHOTOMETRIC_PALETTE &&
        TIFFGetField(tiff, TIFFTAG_COLORMAP, &r, &g, &b) == 1) {
        // Each channel of the map has one entry per possible sample value: 16 for 4 bits, 256 for
        // 8.
        const std::size_t n = std::size_t{1} << bps;
        page.colorMap[0].assign(r, r + n);
        page.colorMap[1].assign(g, g + n);
        page.colorMap[2].assign(b, b + n);
    }
    const tmsize_t scanline = TIFFScanlineSize(tiff);
    for (std::uint32_t y = 0; y < h; ++y) {
        Bytes row(static_cast<std::size_t>(scanline));
        // Rows are requested in ascending order because compressed strips decode sequentially.
        if (TIFFReadScanline(tiff, row.data(), y, 0) < 0) {
            ADD_FAILURE() << "scanline " << y << " unreadable";
            return false;
        }
        page.rows.push_back(std::move(row));
    }
    return true;
}

} // namespace

// Neither coordinate is checked, so both must lie inside the page.
ARGB TiffPage::at(UINT x, UINT y) const {
    const Bytes& row = rows[y];
    if (photometric == PHOTOMETRIC_RGB) {
        const BYTE* p = row.data() + std::size_t{x} * samplesPerPixel;
        const ARGB a = samplesPerPixel == 4 ? p[3] : 0xFFu;
        return a << 24 | ARGB{p[0]} << 16 | ARGB{p[1]} << 8 | p[2];
    }
    unsigned value = 0;
    switch (bitsPerSample) {
    case 1:
        // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
        value = (row[x >> 3] >> (7u - (x & 7u))) & 1u;
        break;
    case 4:
        // Even x takes the high nibble, odd x the low one: x = 5 is the low half of byte 2.
        value = (row[x >> 1] >> ((x & 1u) != 0 ? 0u : 4u)) & 0xFu;
        break;
    default:
        value = row[x];
        break;
    }
    if (photometric == PHOTOMETRIC_PALETTE) {
        // Colour map entries are 16 bits wide; the high byte is the 8-bit channel.
        return 0xFF000000u | ARGB{static_cast<BYTE>(colorMap[0][value] >> 8)} << 16 |
               ARGB{static_cast<BYTE>(colorMap[1][value] >> 8)} << 8 |
               static_cast<BYTE>(colorMap[2][value] >> 8);
    }
    // Min-is-white bilevel: 1 is black.
    return value != 0 ? 0xFF000000u : 0xFFFFFFFFu;
}

bool readTiff(const BYTE* data, std::size_t size, std::vector<TiffPage>& pages) {
    Memory memory{data, size};
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, &reportError, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, &ignoreWarning, nullptr);
    TIFF* tiff = TIFFClientOpenExt("memory", "rm", &memory, &readProc, &writeProc, &seekProc,
                                   &closeProc, &sizeProc, &mapProc, &unmapProc, options);
    // libtiff takes over the settings while opening, so the options can go at once, on success and
    // failure alike.
    TIFFOpenOptionsFree(options);
    if (tiff == nullptr) {
        ADD_FAILURE() << "not a TIFF";
        return false;
    }
    bool ok = true;
    // Opening has already loaded the first directory, so the loop reads a page before advancing.
    do {
        TiffPage page;
        ok = readPage(tiff, page);
        // Stored even when reading failed, so the caller still gets the rows decoded up to that
        // point.
        pages.push_back(std::move(page));
    } while (ok && TIFFReadDirectory(tiff) == 1);
    TIFFClose(tiff);
    return ok;
}

} // namespace EncoderTests
