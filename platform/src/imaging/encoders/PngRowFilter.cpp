#include "imaging/encoders/PngRowFilter.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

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
    for (std::size_t i = 0; i < bytes; ++i) {
        const auto d = static_cast<BYTE>(row[i] - previous[i]);
        filtered[i] = d;
        sumUp += magnitude(d);
        sumNone += magnitude(row[i]);
    }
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
