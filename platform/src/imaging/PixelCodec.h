#pragma once
// Pixel layouts of the supported formats and conversion between them through
// straight ARGB. Layer storage uses two formats that Cairo draws on directly:
// 32bppPARGB is Cairo's ARGB32 and 32bppRGB is Cairo's RGB24 (little-endian
// B,G,R,A/x words).
//
// Rounding: premultiply p = round(c·a/255); unpremultiply c = round(p·255/a),
// so a straight colour survives a round trip exactly for alpha 255, and
// premultiply(unpremultiply(p)) == p for every valid premultiplied value.
// Partial alpha keeps about log2(a) bits per channel; alpha 0 reads back as
// transparent black.

#include "imaging/Palette.h"
#include "platform/GdiplusPixelFormats.h"
#include "platform/WinTypes.h"

namespace Gdiplus::detail {

// The formats bitmaps can have and locks can present.
bool isSupportedFormat(PixelFormat format);
// Bytes of one row of width pixels, before padding; negative when absurd.
long long rowBytes(PixelFormat format, long long width);

inline BYTE premultiplyChannel(unsigned c, unsigned a) {
    return static_cast<BYTE>((c * a + 127u) / 255u);
}
inline BYTE unpremultiplyChannel(unsigned p, unsigned a) {
    if (a == 0) {
        return 0;
    }
    const unsigned c = (p * 255u + a / 2u) / a;
    return static_cast<BYTE>(c > 255u ? 255u : c);
}
ARGB premultiply(ARGB straight);
ARGB unpremultiply(ARGB premultiplied);

// One pixel of a row in format; palette used by indexed formats only.
ARGB readPixel(PixelFormat format, const BYTE* row, int x, const Palette& palette);
void writePixel(PixelFormat format, BYTE* row, int x, ARGB straight, const Palette& palette);

// count pixels from (src row, sx) to (dst row, dx). Same-format copies are
// exact (byte copies, or bit copies for sub-byte formats); PARGB to PARGB never
// passes through straight alpha.
void convertRow(PixelFormat srcFormat, const BYTE* src, int sx, const Palette& srcPalette,
                PixelFormat dstFormat, BYTE* dst, int dx, const Palette& dstPalette, int count);

} // namespace Gdiplus::detail
