/*
 * Reads, writes and converts pixels row by row. convertRow tries the cheapest route first: a byte
 * copy for equal formats, an index copy for equal sub-byte formats, then a tight loop for a few
 * common pairs. Whatever remains goes pixel by pixel through readPixel and writePixel, with
 * straight ARGB as the common form between them. Rows are addressed by pixel index and bounds are
 * not checked, so callers must pass ranges that lie inside both rows.
 */
#include "imaging/PixelCodec.h"

#include <cstring>

namespace Gdiplus::detail {

bool isSupportedFormat(PixelFormat format) {
    switch (format) {
    case PixelFormat1bppIndexed:
    case PixelFormat4bppIndexed:
    case PixelFormat8bppIndexed:
    case PixelFormat24bppRGB:
    case PixelFormat32bppRGB:
    case PixelFormat32bppARGB:
    case PixelFormat32bppPARGB:
        return true;
    default:
        return false;
    }
}

// Rounds up to whole bytes: 9 pixels at 1 bit each need (9 + 7) / 8 = 2 bytes. The 64-bit product
// keeps large int widths from overflowing.
long long rowBytes(PixelFormat format, long long width) {
    const long long bits = width * static_cast<long long>(GetPixelFormatSize(format));
    return (bits + 7) / 8;
}

// Alpha stays as it is and the colour channels are scaled by it: 0x80FF0000 becomes 0x80800000,
// since (255 * 128 + 127) / 255 = 128. Alpha 0 turns every channel into 0.
ARGB premultiply(ARGB s) {
    const unsigned a = s >> 24;
    if (a == 255) {
        return s;
    }
    return (s & 0xFF000000u) | static_cast<ARGB>(premultiplyChannel((s >> 16) & 0xFF, a)) << 16 |
           static_cast<ARGB>(premultiplyChannel((s >> 8) & 0xFF, a)) << 8 |
           premultiplyChannel(s & 0xFF, a);
}

// Reverses premultiply up to rounding: 0x80800000 gives (128 * 255 + 64) / 128 = 255, so
// 0x80FF0000 again. A channel larger than its alpha is clamped to 255.
ARGB unpremultiply(ARGB p) {
    const unsigned a = p >> 24;
    if (a == 255) {
        return p;
    }
    return (p & 0xFF000000u) | static_cast<ARGB>(unpremultiplyChannel((p >> 16) & 0xFF, a)) << 16 |
           static_cast<ARGB>(unpremultiplyChannel((p >> 8) & 0xFF, a)) << 8 |
           unpremultiplyChannel(p & 0xFF, a);
}

namespace {

// Copying the bytes avoids the alignment and aliasing rules that a cast to an ARGB pointer would
// have to meet, as row pointers are plain bytes.
ARGB load32(const BYTE* p) {
    ARGB v;
    std::memcpy(&v, p, 4);
    return v;
}
void store32(BYTE* p, ARGB v) {
    std::memcpy(p, &v, 4);
}

// The conversions that whole pages go through (24-bit views of opaque
// bitmaps, straight views of transparent ones) as tight loops, with the
// results of the general path.
bool convertPageRow(PixelFormat srcFormat, const BYTE* src, PixelFormat dstFormat, BYTE* dst,
                    int count) {
    if (srcFormat == PixelFormat32bppRGB && dstFormat == PixelFormat24bppRGB) {
        for (int i = 0; i < count; ++i, src += 4, dst += 3) {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
        }
        return true;
    }
    if (srcFormat == PixelFormat24bppRGB && dstFormat == PixelFormat32bppRGB) {
        for (int i = 0; i < count; ++i, src += 3, dst += 4) {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
            // The spare byte is set to 0xFF, matching what writePixel stores for this format.
            dst[3] = 0xFF;
        }
        return true;
    }
    if (srcFormat == PixelFormat32bppPARGB && dstFormat == PixelFormat32bppARGB) {
        for (int i = 0; i < count; ++i, src += 4, dst += 4) {
            store32(dst, unpremultiply(load32(src)));
        }
        return true;
    }
    if (srcFormat == PixelFormat32bppARGB && dstFormat == PixelFormat32bppPARGB) {
        for (int i = 0; i < count; ++i, src += 4, dst += 4) {
            store32(dst, premultiply(load32(src)));
        }
        return true;
    }
    // Nothing has been written at this point, so the caller can still take the per-pixel route.
    return false;
}

} // namespace

ARGB readPixel(PixelFormat format, const BYTE* row, int x, const Palette& palette) {
    switch (format) {
    case PixelFormat1bppIndexed:
        // The leftmost pixel sits in the highest bit: x = 10 reads bit 5 of byte 1.
        return palette.colorAt((row[x >> 3] >> (7 - (x & 7))) & 1u);
    case PixelFormat4bppIndexed:
        // Even x uses the high half of the byte, odd x the low half: x = 3 reads the low half of
        // byte 1.
        return palette.colorAt((row[x >> 1] >> ((x & 1) != 0 ? 0 : 4)) & 0xFu);
    case PixelFormat8bppIndexed:
        return palette.colorAt(row[x]);
    case PixelFormat24bppRGB: {
        const BYTE* p = row + 3 * x;
        return 0xFF000000u | static_cast<ARGB>(p[2]) << 16 | static_cast<ARGB>(p[1]) << 8 | p[0];
    }
    case PixelFormat32bppRGB:
        // The spare byte may hold anything, so alpha is forced to opaque.
        return load32(row + 4 * x) | 0xFF000000u;
    case PixelFormat32bppARGB:
        return load32(row + 4 * x);
    case PixelFormat32bppPARGB:
        return unpremultiply(load32(row + 4 * x));
    default:
        return 0;
    }
}

void writePixel(PixelFormat format, BYTE* row, int x, ARGB c, const Palette& palette) {
    switch (format) {
    case PixelFormat1bppIndexed: {
        const BYTE bit = static_cast<BYTE>(0x80u >> (x & 7));
        BYTE& b = row[x >> 3];
        // Only one bit changes; the other seven pixels in this byte must survive.
        b = (palette.nearest(c) & 1u) != 0 ? static_cast<BYTE>(b | bit)
                                           : static_cast<BYTE>(b & ~bit);
        break;
    }
    case PixelFormat4bppIndexed: {
        BYTE& b = row[x >> 1];
        const unsigned index = palette.nearest(c) & 0xFu;
        b = (x & 1) != 0 ? static_cast<BYTE>((b & 0xF0u) | index)
                         : static_cast<BYTE>((b & 0x0Fu) | index << 4);
        break;
    }
    case PixelFormat8bppIndexed:
        row[x] = static_cast<BYTE>(palette.nearest(c));
        break;
    // Alpha is dropped, not blended: 0x80FF0000 is stored as full red, bytes 00 00 FF.
    case PixelFormat24bppRGB: {
        BYTE* p = row + 3 * x;
        p[0] = static_cast<BYTE>(c);
        p[1] = static_cast<BYTE>(c >> 8);
        p[2] = static_cast<BYTE>(c >> 16);
        break;
    }
    case PixelFormat32bppRGB:
        store32(row + 4 * x, c | 0xFF000000u);
        break;
    case PixelFormat32bppARGB:
        store32(row + 4 * x, c);
        break;
    case PixelFormat32bppPARGB:
        store32(row + 4 * x, premultiply(c));
        break;
    default:
        break;
    }
}

void convertRow(PixelFormat srcFormat, const BYTE* src, int sx, const Palette& srcPalette,
                PixelFormat dstFormat, BYTE* dst, int dx, const Palette& dstPalette, int count) {
    const unsigned bpp = GetPixelFormatSize(srcFormat);
    if (srcFormat == dstFormat && bpp >= 8) {
        const size_t bytes = bpp / 8;
        // For 8bpp this copies indices without looking at either palette, so colours change if the
        // palettes differ. memmove also allows overlapping source and destination.
        std::memmove(dst + bytes * static_cast<size_t>(dx), src + bytes * static_cast<size_t>(sx),
                     bytes * static_cast<size_t>(count));
        return;
    }
    if (srcFormat == dstFormat && IsIndexedPixelFormat(srcFormat)) {
        // Sub-byte indices are copied as indices, not through colours.
        for (int i = 0; i < count; ++i) {
            const int s = sx + i, d = dx + i;
            if (bpp == 1) {
                const unsigned v = (src[s >> 3] >> (7 - (s & 7))) & 1u;
                const BYTE bit = static_cast<BYTE>(0x80u >> (d & 7));
                dst[d >> 3] = v != 0 ? static_cast<BYTE>(dst[d >> 3] | bit)
                                     : static_cast<BYTE>(dst[d >> 3] & ~bit);
            } else {
                const unsigned v = (src[s >> 1] >> ((s & 1) != 0 ? 0 : 4)) & 0xFu;
                BYTE& b = dst[d >> 1];
                b = (d & 1) != 0 ? static_cast<BYTE>((b & 0xF0u) | v)
                                 : static_cast<BYTE>((b & 0x0Fu) | v << 4);
            }
        }
        return;
    }
    // For sub-byte formats bpp / 8 is 0 and these pointers would be wrong, but convertPageRow
    // matches only 24-bit and 32-bit pairs and leaves them unused otherwise.
    if (convertPageRow(srcFormat, src + static_cast<size_t>(sx) * (bpp / 8), dstFormat,
                       dst + static_cast<size_t>(dx) * (GetPixelFormatSize(dstFormat) / 8),
                       count)) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        writePixel(dstFormat, dst, dx + i, readPixel(srcFormat, src, sx + i, srcPalette),
                   dstPalette);
    }
}

} // namespace Gdiplus::detail
