/*
 * Defines pixel formats as packed integers and small constexpr functions that read the fields back
 * with shifts and masks, with no lookup table. PixelFormat32bppARGB, 0x0026200A, splits into index
 * 10, 0x20 = 32 bits per pixel, and the canonical, alpha and GDI flags.
 */
#pragma once
// Pixel format values: index | (bits per pixel << 8) | flags, as in the SDK.

#include "platform/WinTypes.h"

namespace Gdiplus {

using PixelFormat = INT;

constexpr PixelFormat PixelFormatIndexed = 0x00010000;
constexpr PixelFormat PixelFormatGDI = 0x00020000;
constexpr PixelFormat PixelFormatAlpha = 0x00040000;
constexpr PixelFormat PixelFormatPAlpha = 0x00080000;
constexpr PixelFormat PixelFormatExtended = 0x00100000;
constexpr PixelFormat PixelFormatCanonical = 0x00200000;

// Both zero names are the same value: size 0 and no flags set.
constexpr PixelFormat PixelFormatUndefined = 0;
constexpr PixelFormat PixelFormatDontCare = 0;
constexpr PixelFormat PixelFormat1bppIndexed = 0x00030101;
constexpr PixelFormat PixelFormat4bppIndexed = 0x00030402;
constexpr PixelFormat PixelFormat8bppIndexed = 0x00030803;
constexpr PixelFormat PixelFormat16bppGrayScale = 0x00101004;
constexpr PixelFormat PixelFormat16bppRGB555 = 0x00021005;
constexpr PixelFormat PixelFormat16bppRGB565 = 0x00021006;
constexpr PixelFormat PixelFormat16bppARGB1555 = 0x00061007;
constexpr PixelFormat PixelFormat24bppRGB = 0x00021808;
constexpr PixelFormat PixelFormat32bppRGB = 0x00022009;
constexpr PixelFormat PixelFormat32bppARGB = 0x0026200A;
constexpr PixelFormat PixelFormat32bppPARGB = 0x000E200B;
constexpr PixelFormat PixelFormat48bppRGB = 0x0010300C;
constexpr PixelFormat PixelFormat64bppARGB = 0x0034400D;
constexpr PixelFormat PixelFormat64bppPARGB = 0x001A400E;
// One past the highest index above, 14, so it is a bound for indices and not a format.
constexpr PixelFormat PixelFormatMax = 15;

// The result is in bits, not bytes. For PixelFormat24bppRGB, 0x00021808 >> 8 is 0x218, and the
// mask drops the flag bits to leave 0x18 = 24.
constexpr UINT GetPixelFormatSize(PixelFormat format) {
    return (static_cast<UINT>(format) >> 8) & 0xffu;
}
constexpr bool IsIndexedPixelFormat(PixelFormat format) {
    return (format & PixelFormatIndexed) != 0;
}
constexpr bool IsAlphaPixelFormat(PixelFormat format) {
    return (format & PixelFormatAlpha) != 0;
}
constexpr bool IsCanonicalPixelFormat(PixelFormat format) {
    return (format & PixelFormatCanonical) != 0;
}

} // namespace Gdiplus
