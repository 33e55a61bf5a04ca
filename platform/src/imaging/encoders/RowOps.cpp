#include "imaging/encoders/RowOps.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace Gdiplus::Encoders {

void bgrxToRgb(const BYTE* src, BYTE* dst, UINT width) {
    UINT x = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Four pixels per step in 32-bit words: each pixel B,G,R,x is
        // reversed into R,G,B in the low three bytes, and four such triples
        // fill three output words.
        const auto rgbOf = [](const BYTE* p) {
            std::uint32_t v;
            std::memcpy(&v, p, 4);
            return __builtin_bswap32(v) >> 8;
        };
        for (; x + 4 <= width; x += 4, src += 16, dst += 12) {
            const std::uint32_t a = rgbOf(src);
            const std::uint32_t b = rgbOf(src + 4);
            const std::uint32_t c = rgbOf(src + 8);
            const std::uint32_t d = rgbOf(src + 12);
            const std::uint32_t words[3] = {a | b << 24, b >> 8 | c << 16, c >> 16 | d << 8};
            std::memcpy(dst, words, sizeof words);
        }
    }
    for (; x < width; ++x, src += 4, dst += 3) {
        dst[0] = src[2];
        dst[1] = src[1];
        dst[2] = src[0];
    }
}

void bgraToRgba(const BYTE* src, BYTE* dst, UINT width) {
    for (UINT x = 0; x < width; ++x, src += 4, dst += 4) {
        dst[0] = src[2];
        dst[1] = src[1];
        dst[2] = src[0];
        dst[3] = src[3];
    }
}

void unpackIndices(const BYTE* src, unsigned bits, BYTE* dst, UINT width) {
    if (bits == 8) {
        std::memcpy(dst, src, width);
        return;
    }
    for (UINT x = 0; x < width; ++x) {
        dst[x] = static_cast<BYTE>(indexAt(src, bits, x));
    }
}

void packIndices(const BYTE* src, unsigned bits, BYTE* dst, UINT width) {
    if (bits == 8) {
        std::memcpy(dst, src, width);
        return;
    }
    const unsigned perByte = 8u / bits;
    const unsigned mask = (1u << bits) - 1u;
    const UINT bytes = (width + perByte - 1u) / perByte;
    for (UINT i = 0; i < bytes; ++i) {
        unsigned value = 0;
        for (unsigned k = 0; k < perByte; ++k) {
            const UINT x = i * perByte + k;
            const unsigned index = x < width ? (src[x] & mask) : 0u;
            value |= index << (8u - bits * (k + 1u));
        }
        dst[i] = static_cast<BYTE>(value);
    }
}

} // namespace Gdiplus::Encoders
