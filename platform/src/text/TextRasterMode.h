#pragma once
// How a Graphics' TextRenderingHint rasterises glyph outlines.
//   SystemDefault         → as AntiAliasGridFit (fixed, so output does not depend on desktop
//   settings) SingleBitPerPixelGridFit → bilevel, hinted SingleBitPerPixel     → bilevel, unhinted
//   AntiAliasGridFit      → grey anti-aliasing, hinted
//   AntiAlias             → grey anti-aliasing, unhinted, unrounded metrics
//   ClearTypeGridFit      → grey anti-aliasing, hinted. Glyphs are filled as
//     outlines (so that every brush and the clip behave as for fills), which
//     leaves no place for sub-pixel rendering; on 32bppARGB targets GDI+'s own
//     ClearType would only add colour fringes.
// SmoothingMode never plays a part.

#include "core/CairoPtr.h"
#include "platform/GdiplusEnums.h"

#include <cairo.h>

namespace Gdiplus::detail {

struct TextRasterMode {
    cairo_antialias_t antialias = CAIRO_ANTIALIAS_GRAY;
    cairo_hint_style_t hintStyle = CAIRO_HINT_STYLE_FULL;
    cairo_hint_metrics_t hintMetrics = CAIRO_HINT_METRICS_ON;
    // Hinted modes put each glyph origin on a whole device pixel (when the
    // glyphs are not rotated or sheared), so that hinted stems land on pixels.
    bool gridFit = true;
};

TextRasterMode textRasterMode(TextRenderingHint hint);

// Cairo font options carrying the mode's antialias, hint style and hint
// metrics; NULL when Cairo has no memory for them.
FontOptionsPtr fontOptions(const TextRasterMode& mode);

} // namespace Gdiplus::detail
