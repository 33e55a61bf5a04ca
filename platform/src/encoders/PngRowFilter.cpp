#include "PngRowFilter.h"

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

// Sums of Sub and Paeth over a row, from the unfiltered rows only (no
// dependency from byte to byte, so the loop vectorises like the first pass).
void sumSubAndPaeth(const BYTE* row, const BYTE* previous, std::size_t bytes, std::size_t bpp,
                    std::uint32_t& sub, std::uint32_t& paethSum) {
    std::uint32_t s = 0;
    std::uint32_t p = 0;
    for (std::size_t i = 0; i < bpp && i < bytes; ++i) {
        s += magnitude(row[i]);
        p += magnitude(static_cast<BYTE>(row[i] - previous[i]));
    }
    for (std::size_t i = bpp; i < bytes; ++i) {
        s += magnitude(static_cast<BYTE>(row[i] - row[i - bpp]));
        p += magnitude(
            static_cast<BYTE>(row[i] - paeth(row[i - bpp], previous[i], previous[i - bpp])));
    }
    sub = s;
    paethSum = p;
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
    for (std::size_t i = 0; i < bpp && i < bytes; ++i) {
        out[i] = static_cast<BYTE>(row[i] - previous[i]);
    }
    for (std::size_t i = bpp; i < bytes; ++i) {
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
