#include "LinearGradient.h"

#include "../CairoPtr.h"

namespace Gdiplus::detail {

void LinearGradientImpl::applySource(cairo_t* cr, const SourceContext&) const {
    const LineGradientSettings& s = settings;
    if (!s.transform.isInvertible()) {
        cairo_set_source_rgba(cr, 0.0, 0.0, 0.0, 0.0);
        return;
    }
    // Pattern space is brush space. No pixel-centre shift: the source is set in
    // world coordinates under cr's matrix, which already carries the layer's
    // pixel offset, so Cairo samples each pixel at its GDI+ centre.
    PatternPtr pattern(cairo_pattern_create_linear(s.start.X, s.start.Y, s.end.X, s.end.Y));
    s.blend().addStopsTo(pattern.get(), GradientBlend::Direction::Forward);
    const bool mirrored = s.wrap == WrapModeTileFlipX || s.wrap == WrapModeTileFlipXY;
    cairo_pattern_set_extend(pattern.get(), mirrored ? CAIRO_EXTEND_REFLECT : CAIRO_EXTEND_REPEAT);
    const cairo_matrix_t toBrush = s.transform.inverse().toCairo();
    cairo_pattern_set_matrix(pattern.get(), &toBrush);
    cairo_set_source(cr, pattern.get());
}

} // namespace Gdiplus::detail
