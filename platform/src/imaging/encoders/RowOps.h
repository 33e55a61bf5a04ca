#pragma once
// Row-level byte shuffles shared by the encoders. Rows of the layer's formats:
// 24bppRGB is B,G,R per pixel, 32bppARGB is B,G,R,A (straight alpha); indexed
// rows are packed with the leftmost pixel in the most significant bits.

#include "platform/WinTypes.h"

namespace Gdiplus::Encoders {

// Index of pixel x in a packed row of 1, 4 or 8 bits per pixel.
inline unsigned indexAt(const BYTE* row, unsigned bits, UINT x) {
    switch (bits) {
    case 1:
        return (row[x >> 3] >> (7u - (x & 7u))) & 1u;
    case 4:
        return (row[x >> 1] >> ((x & 1u) != 0 ? 0u : 4u)) & 0xFu;
    default:
        return row[x];
    }
}

// B,G,R,x → R,G,B (32bppRGB rows) and B,G,R,A → R,G,B,A (src and dst must not
// overlap).
void bgrxToRgb(const BYTE* src, BYTE* dst, UINT width);
void bgraToRgba(const BYTE* src, BYTE* dst, UINT width);

// One byte per pixel ↔ packed 1, 4 or 8 bits per pixel (MSB first). Packing
// keeps the low bits of each index and zero-fills the unused tail bits.
void unpackIndices(const BYTE* src, unsigned bits, BYTE* dst, UINT width);
void packIndices(const BYTE* src, unsigned bits, BYTE* dst, UINT width);

// Bilevel value of a colour for min-is-white output: 1 (black) when the
// luminance 0.299 R + 0.587 G + 0.114 B is below half of full scale.
inline BYTE blackBit(unsigned r, unsigned g, unsigned b) {
    return 299u * r + 587u * g + 114u * b < 127500u ? 1 : 0;
}

} // namespace Gdiplus::Encoders
