#pragma once
// The pixels of an alpha mask that cover anything.

#include "brushes/gradients/PixelBox.h"

#include <cairo.h>

#include <optional>

namespace Gdiplus::detail {

// The smallest box holding every non-zero pixel of mask (an A8 image
// surface); nothing when every pixel is zero.
std::optional<PixelBox> coveredBox(cairo_surface_t* mask);

} // namespace Gdiplus::detail
