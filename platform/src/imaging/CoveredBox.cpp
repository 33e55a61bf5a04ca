/*
 * Scans a mask byte by byte and returns the tight bounds of its non-zero pixels.
 */
#include "imaging/CoveredBox.h"

#include <algorithm>
#include <cstddef>

namespace Gdiplus::detail {

std::optional<PixelBox> coveredBox(cairo_surface_t* mask) {
    cairo_surface_flush(mask);
    const int w = cairo_image_surface_get_width(mask);
    const int h = cairo_image_surface_get_height(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    const unsigned char* data = cairo_image_surface_get_data(mask);
    // The bounds start inverted, so the first non-zero pixel sets all four; maxX still at -1
    // afterwards means none was found.
    int minX = w, minY = h, maxX = -1, maxY = -1;
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < w; ++x) {
            if (row[x] != 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    if (maxX < 0) {
        return std::nullopt;
    }
    // Both maxima are inclusive, hence the + 1: columns 3 to 5 give a width of 3.
    return PixelBox{minX, minY, maxX - minX + 1, maxY - minY + 1};
}

} // namespace Gdiplus::detail
