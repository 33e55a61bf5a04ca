#include "imaging/encoders/RowOps.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace Gdiplus::Encoders {

namespace {

// Four pixels per step in 32-bit words: each pixel B,G,R,x is reversed into
// R,G,B in the low three bytes, and four such triples fill three output
// words. The portable path, and the tail of the vector one.
void bgrxToRgbWords(const BYTE* src, BYTE* dst, UINT width) {
    UINT x = 0;
    if constexpr (std::endian::native == std::endian::little) {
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

#if defined(__x86_64__) || defined(__i386__)
// Sixteen pixels per step: one byte shuffle per four pixels packs them into
// the low twelve bytes, and shifts by whole bytes join four of those into
// three full vectors. SSSE3 is past the x86-64 baseline, so the function is
// compiled for it alone and chosen at run time.
__attribute__((target("ssse3"))) void bgrxToRgbSsse3(const BYTE* src, BYTE* dst, UINT width) {
    const __m128i order = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    UINT x = 0;
    for (; x + 16 <= width; x += 16, src += 64, dst += 48) {
        const __m128i a =
            _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src)), order);
        const __m128i b =
            _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 16)), order);
        const __m128i c =
            _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 32)), order);
        const __m128i d =
            _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 48)), order);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_or_si128(a, _mm_slli_si128(b, 12)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 16),
                         _mm_or_si128(_mm_srli_si128(b, 4), _mm_slli_si128(c, 8)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 32),
                         _mm_or_si128(_mm_srli_si128(c, 8), _mm_slli_si128(d, 4)));
    }
    bgrxToRgbWords(src, dst, width - x);
}

using RowConversion = void (*)(const BYTE*, BYTE*, UINT);

RowConversion chosenBgrxToRgb() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3") ? bgrxToRgbSsse3 : bgrxToRgbWords;
}
#endif

} // namespace

void bgrxToRgb(const BYTE* src, BYTE* dst, UINT width) {
#if defined(__x86_64__) || defined(__i386__)
    static const RowConversion convert = chosenBgrxToRgb();
    convert(src, dst, width);
#else
    bgrxToRgbWords(src, dst, width);
#endif
}

void bgraToRgba(const BYTE* src, BYTE* dst, UINT width) {
    UINT x = 0;
#if defined(__SSE2__)
    // Blue and red trade places in each 32-bit pixel; green and alpha stay.
    const __m128i keep = _mm_set1_epi32(static_cast<int>(0xFF00FF00u));
    const __m128i low = _mm_set1_epi32(0xFF);
    for (; x + 4 <= width; x += 4, src += 16, dst += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
        const __m128i swapped = _mm_or_si128(
            _mm_and_si128(v, keep), _mm_or_si128(_mm_and_si128(_mm_srli_epi32(v, 16), low),
                                                 _mm_slli_epi32(_mm_and_si128(v, low), 16)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), swapped);
    }
#endif
    for (; x < width; ++x, src += 4, dst += 4) {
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
