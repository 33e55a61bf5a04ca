#pragma once
// Rectangles given with a negative width or height stand for the same
// rectangle spanned from its opposite corner: every rectangle call of the
// layer takes them in this one form, with non-negative sizes.

#include "platform/GdiplusTypes.h"

namespace Gdiplus::detail {

inline RectF normalised(RectF r) {
    if (r.Width < 0.0f) {
        r.X += r.Width;
        r.Width = -r.Width;
    }
    if (r.Height < 0.0f) {
        r.Y += r.Height;
        r.Height = -r.Height;
    }
    return r;
}

} // namespace Gdiplus::detail
