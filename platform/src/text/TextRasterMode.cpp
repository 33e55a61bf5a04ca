// TextRenderingHint → Cairo rasterisation settings.

#include "text/TextRasterMode.h"

namespace Gdiplus::detail {

TextRasterMode textRasterMode(TextRenderingHint hint) {
    // The struct's defaults are grey, fully hinted and grid-fitted, so each case sets only what
    // differs.
    TextRasterMode mode;
    switch (hint) {
    case TextRenderingHintSingleBitPerPixelGridFit:
        mode.antialias = CAIRO_ANTIALIAS_NONE;
        break;
    // Metrics hinting stays on here, unlike in the AntiAlias case.
    case TextRenderingHintSingleBitPerPixel:
        mode.antialias = CAIRO_ANTIALIAS_NONE;
        mode.hintStyle = CAIRO_HINT_STYLE_NONE;
        mode.gridFit = false;
        break;
    case TextRenderingHintAntiAlias:
        mode.hintStyle = CAIRO_HINT_STYLE_NONE;
        mode.hintMetrics = CAIRO_HINT_METRICS_OFF;
        mode.gridFit = false;
        break;
    // These hints keep the defaults, as does a value outside the enumerators listed, since the
    // switch has no default label.
    case TextRenderingHintSystemDefault:
    case TextRenderingHintAntiAliasGridFit:
    case TextRenderingHintClearTypeGridFit:
        break;
    }
    return mode;
}

FontOptionsPtr fontOptions(const TextRasterMode& mode) {
    FontOptionsPtr options(cairo_font_options_create());
    // On lack of memory Cairo returns an error object, not null, so the status has to be tested.
    if (cairo_font_options_status(options.get()) != CAIRO_STATUS_SUCCESS) {
        return nullptr;
    }
    cairo_font_options_set_antialias(options.get(), mode.antialias);
    cairo_font_options_set_hint_style(options.get(), mode.hintStyle);
    cairo_font_options_set_hint_metrics(options.get(), mode.hintMetrics);
    return options;
}

} // namespace Gdiplus::detail
