#include "imaging/encoders/PngRowFilter.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Gdiplus::Encoders {
namespace {

constexpr BYTE filterNone = 0;
constexpr BYTE filterSub = 1;
constexpr BYTE filterUp = 2;
constexpr BYTE filterPaeth = 4;

// |b| of a byte read as a two's complement value: 0..128. Kept in bytes
// (0 - 0 wraps to 0, 0 - 128 to 128) so that it maps onto one unsigned byte
// minimum per lane.
inline BYTE magnitude(BYTE b) {
    return std::min(b, static_cast<BYTE>(0u - b));
}

// The Paeth predictor of ISO/IEC 15948 §9.4 from left a, above b, upper
// left c.
inline BYTE paeth(BYTE a, BYTE b, BYTE c) {
    const int p = int{a} + int{b} - int{c};
    const int pa = std::abs(p - int{a});
    const int pb = std::abs(p - int{b});
    const int pc = std::abs(p - int{c});
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

#if defined(__SSE2__)
// The Paeth predictors of sixteen bytes from their left (a), above (b) and
// upper-left (c) neighbours, in 16-bit lanes: pa = |b - c|, pb = |a - c|,
// pc = |a + b - 2c| decide as the scalar predictor does, ties included.
inline __m128i paethPredictors(__m128i a, __m128i b, __m128i c) {
    const __m128i zero = _mm_setzero_si128();
    const auto half = [zero](__m128i a16, __m128i b16, __m128i c16) {
        const __m128i bc = _mm_sub_epi16(b16, c16);
        const __m128i ac = _mm_sub_epi16(a16, c16);
        const __m128i sum = _mm_add_epi16(bc, ac);
        const __m128i pa = _mm_max_epi16(bc, _mm_sub_epi16(zero, bc));
        const __m128i pb = _mm_max_epi16(ac, _mm_sub_epi16(zero, ac));
        const __m128i pc = _mm_max_epi16(sum, _mm_sub_epi16(zero, sum));
        const __m128i notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
        const __m128i notB = _mm_cmpgt_epi16(pb, pc);
        const __m128i bOrC = _mm_or_si128(_mm_and_si128(notB, c16), _mm_andnot_si128(notB, b16));
        return _mm_or_si128(_mm_and_si128(notA, bOrC), _mm_andnot_si128(notA, a16));
    };
    const __m128i low =
        half(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), _mm_unpacklo_epi8(c, zero));
    const __m128i high =
        half(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), _mm_unpackhi_epi8(c, zero));
    return _mm_packus_epi16(low, high);
}

inline __m128i load16(const BYTE* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline __m128i magnitudes(__m128i v) {
    return _mm_min_epu8(v, _mm_sub_epi8(_mm_setzero_si128(), v));
}
#endif

// Sums of Sub and Paeth over a row, from the unfiltered rows only (no
// dependency from byte to byte, so sixteen bytes go at a time).
void sumSubAndPaeth(const BYTE* row, const BYTE* previous, std::size_t bytes, std::size_t bpp,
                    std::uint32_t& sub, std::uint32_t& paethSum) {
    std::uint64_t s = 0;
    std::uint64_t p = 0;
    std::size_t i = 0;
    for (; i < bpp && i < bytes; ++i) {
        s += magnitude(row[i]);
        p += magnitude(static_cast<BYTE>(row[i] - previous[i]));
    }
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    __m128i subLanes = zero;
    __m128i paethLanes = zero;
    for (; i + 16 <= bytes; i += 16) {
        const __m128i x = load16(row + i);
        const __m128i a = load16(row + i - bpp);
        const __m128i pred = paethPredictors(a, load16(previous + i), load16(previous + i - bpp));
        subLanes = _mm_add_epi64(subLanes, _mm_sad_epu8(magnitudes(_mm_sub_epi8(x, a)), zero));
        paethLanes =
            _mm_add_epi64(paethLanes, _mm_sad_epu8(magnitudes(_mm_sub_epi8(x, pred)), zero));
    }
    alignas(16) std::uint64_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), subLanes);
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes + 2), paethLanes);
    s += lanes[0] + lanes[1];
    p += lanes[2] + lanes[3];
#endif
    for (; i < bytes; ++i) {
        s += magnitude(static_cast<BYTE>(row[i] - row[i - bpp]));
        p += magnitude(
            static_cast<BYTE>(row[i] - paeth(row[i - bpp], previous[i], previous[i - bpp])));
    }
    sub = static_cast<std::uint32_t>(s);
    paethSum = static_cast<std::uint32_t>(p);
}

void writeSub(const BYTE* row, std::size_t bytes, std::size_t bpp, BYTE* out) {
    const std::size_t head = std::min(bpp, bytes);
    std::memcpy(out, row, head);
    for (std::size_t i = head; i < bytes; ++i) {
        out[i] = static_cast<BYTE>(row[i] - row[i - bpp]);
    }
}

void writePaeth(const BYTE* row, const BYTE* previous, std::size_t bytes, std::size_t bpp,
                BYTE* out) {
    std::size_t i = 0;
    for (; i < bpp && i < bytes; ++i) {
        out[i] = static_cast<BYTE>(row[i] - previous[i]);
    }
#if defined(__SSE2__)
    for (; i + 16 <= bytes; i += 16) {
        const __m128i pred = paethPredictors(load16(row + i - bpp), load16(previous + i),
                                             load16(previous + i - bpp));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_sub_epi8(load16(row + i), pred));
    }
#endif
    for (; i < bytes; ++i) {
        out[i] = static_cast<BYTE>(row[i] - paeth(row[i - bpp], previous[i], previous[i - bpp]));
    }
}

// Up written to out, and the sums of None and Up. SSE2 is the x86-64
// baseline: sixteen bytes a step, the magnitudes summed by psadbw into
// 64-bit lanes (the compiler's own vectorisation widens each byte to 32
// bits instead, four times the work).
void writeUpAndSum(const BYTE* row, const BYTE* previous, std::size_t bytes, BYTE* out,
                   std::uint32_t& sumNone, std::uint32_t& sumUp) {
    std::size_t i = 0;
    std::uint64_t none = 0;
    std::uint64_t up = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    __m128i noneLanes = zero;
    __m128i upLanes = zero;
    for (; i + 16 <= bytes; i += 16) {
        const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(previous + i));
        const __m128i d = _mm_sub_epi8(r, p);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), d);
        const __m128i magR = _mm_min_epu8(r, _mm_sub_epi8(zero, r));
        const __m128i magD = _mm_min_epu8(d, _mm_sub_epi8(zero, d));
        noneLanes = _mm_add_epi64(noneLanes, _mm_sad_epu8(magR, zero));
        upLanes = _mm_add_epi64(upLanes, _mm_sad_epu8(magD, zero));
    }
    alignas(16) std::uint64_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), noneLanes);
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes + 2), upLanes);
    none = lanes[0] + lanes[1];
    up = lanes[2] + lanes[3];
#endif
    for (; i < bytes; ++i) {
        const auto d = static_cast<BYTE>(row[i] - previous[i]);
        out[i] = d;
        up += magnitude(d);
        none += magnitude(row[i]);
    }
    sumNone = static_cast<std::uint32_t>(none);
    sumUp = static_cast<std::uint32_t>(up);
}

} // namespace

void filterPngRow(const BYTE* row, const BYTE* previous, std::size_t bytes, std::size_t bpp,
                  BYTE* out) {
    BYTE* filtered = out + 1;
    if (previous == nullptr) {
        // Nothing above: Up is None and Paeth is Sub.
        std::uint32_t sumNone = 0;
        std::uint32_t sumSub = 0;
        for (std::size_t i = 0; i < bytes; ++i) {
            sumNone += magnitude(row[i]);
            sumSub += magnitude(static_cast<BYTE>(row[i] - (i >= bpp ? row[i - bpp] : 0)));
        }
        if (sumSub < sumNone) {
            out[0] = filterSub;
            writeSub(row, bytes, bpp, filtered);
        } else {
            out[0] = filterNone;
            std::memcpy(filtered, row, bytes);
        }
        return;
    }
    // First pass: Up written, None and Up summed. A row of up to 4 MiB sums
    // to at most 2^29 per candidate.
    std::uint32_t sumNone = 0;
    std::uint32_t sumUp = 0;
    writeUpAndSum(row, previous, bytes, filtered, sumNone, sumUp);
    std::uint32_t best = std::min(sumNone, sumUp);
    BYTE type = sumNone < sumUp ? filterNone : filterUp;
    // Rows that neither leaves near zero (photographs, smooth gradients)
    // are where Sub and Paeth win; flat and text rows skip the second pass.
    if (best > busyRowMagnitude * bytes) {
        std::uint32_t sumSub = 0;
        std::uint32_t sumPaeth = 0;
        sumSubAndPaeth(row, previous, bytes, bpp, sumSub, sumPaeth);
        if (sumPaeth < best && sumPaeth <= sumSub) {
            best = sumPaeth;
            type = filterPaeth;
        } else if (sumSub < best) {
            best = sumSub;
            type = filterSub;
        }
    }
    out[0] = type;
    switch (type) {
    case filterNone:
        std::memcpy(filtered, row, bytes);
        break;
    case filterSub:
        writeSub(row, bytes, bpp, filtered);
        break;
    case filterPaeth:
        writePaeth(row, previous, bytes, bpp, filtered);
        break;
    default:
        break; // Up is already there
    }
}

} // namespace Gdiplus::Encoders
