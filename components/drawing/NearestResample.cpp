#include "NearestResample.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Drawing::detail {

namespace {

// Source indexes for the target positions of one axis: the pixel holding the
// centre (2i + 1) / (2 * targetSize) * sourceSize, i.e. ceil of that minus 1.
// Integer arithmetic keeps the pick exact for any ratio.
std::vector<int> pickAlong(int sourceSize, int targetSize) {
    std::vector<int> picks(static_cast<std::size_t>(targetSize));
    const auto s = static_cast<std::int64_t>(sourceSize);
    const auto twiceTarget = 2 * static_cast<std::int64_t>(targetSize);
    for (int i = 0; i < targetSize; ++i) {
        const std::int64_t scaled = (2 * static_cast<std::int64_t>(i) + 1) * s;
        picks[static_cast<std::size_t>(i)] =
            static_cast<int>((scaled + twiceTarget - 1) / twiceTarget - 1);
    }
    return picks;
}

} // namespace

void resampleNearest(const Bitmap& source, Bitmap& target) {
    const int bytesPerPixel = source.getBytesPerPixel();
    const auto pixelBytes = static_cast<std::size_t>(bytesPerPixel);
    const std::vector<int> columns = pickAlong(source.getWidth(), target.getWidth());
    const std::vector<int> rows = pickAlong(source.getHeight(), target.getHeight());
    const std::uint8_t* from = source.getData().ptr();
    std::uint8_t* to = target.getData().ptr();
    const auto sourceStride = static_cast<std::size_t>(source.getStride());
    const auto targetStride = static_cast<std::size_t>(target.getStride());
    for (std::size_t y = 0; y < rows.size(); ++y) {
        const std::uint8_t* in = from + static_cast<std::size_t>(rows[y]) * sourceStride;
        std::uint8_t* out = to + y * targetStride;
        if (y > 0 && rows[y] == rows[y - 1]) {
            // An enlarged row repeats the one above it.
            std::memcpy(out, out - targetStride, columns.size() * pixelBytes);
            continue;
        }
        for (const int column : columns) {
            const std::uint8_t* pixel = in + static_cast<std::size_t>(column) * pixelBytes;
            if (bytesPerPixel == 4 && pixel[3] == 0) {
                std::memset(out, 0, 4);
            } else {
                std::memcpy(out, pixel, pixelBytes);
            }
            out += pixelBytes;
        }
    }
}

} // namespace Drawing::detail
