#pragma once
// A rectangle of whole device pixels.

namespace Gdiplus::detail {

// Device pixels [x, x + width) × [y, y + height).
struct PixelBox {
    int x, y, width, height;
};

} // namespace Gdiplus::detail
