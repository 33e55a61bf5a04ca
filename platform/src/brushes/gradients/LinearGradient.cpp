#include "brushes/gradients/LinearGradient.h"

#include "brushes/gradients/DeviceSource.h"

#include "core/CairoPtr.h"

#include <cmath>

namespace Gdiplus::detail {

void LinearGradientImpl::applySource(cairo_t* cr, const SourceContext&) const {
    const LineGradientSettings& s = settings;
    const Affine toDevice = userToDevice(cr);
    if (!s.transform.isInvertible() || !toDevice.isInvertible()) {
        cairo_set_source_rgba(cr, 0.0, 0.0, 0.0, 0.0);
        return;
    }
    // The blend parameter t is an affine function of the device point p:
    // p ↦ brush point b = p·M, t = (b − start)·d / |d|², d = end − start.
    // Cairo's device pixel centres already carry the layer's pixel offset
    // (it is part of cr's matrix), so each pixel is sampled at its GDI+ centre.
    const Affine m = toDevice.inverse() * s.transform.inverse();
    const double sx = s.start.X, sy = s.start.Y;
    const double dx = static_cast<double>(s.end.X) - sx, dy = static_cast<double>(s.end.Y) - sy;
    const double len2 = dx * dx + dy * dy;
    const double gx = (m.m11 * dx + m.m12 * dy) / len2;
    const double gy = (m.m21 * dx + m.m22 * dy) / len2;
    double t0 = ((m.dx - sx) * dx + (m.dy - sy) * dy) / len2;
    const double g2 = gx * gx + gy * gy;
    if (!(g2 > 0.0) || !std::isfinite(g2) || !std::isfinite(t0)) {
        cairo_set_source_rgba(cr, 0.0, 0.0, 0.0, 0.0);
        return;
    }
    // Whole periods of the wrap (1 for Tile, 2 for a mirrored pair) leave the
    // colours unchanged; dropping them keeps the device points near the page.
    // Rounding (not flooring) keeps t = 0 at the start point when rounding
    // noise puts t0 just below a whole period.
    const bool mirrored = s.wrap == WrapModeTileFlipX || s.wrap == WrapModeTileFlipXY;
    const double period = mirrored ? 2.0 : 1.0;
    t0 -= period * std::round(t0 / period);
    // The device points where t = 0 and t = 1 on the line along the gradient.
    const double x0 = -t0 * gx / g2, y0 = -t0 * gy / g2;
    PatternPtr pattern(cairo_pattern_create_linear(x0, y0, x0 + gx / g2, y0 + gy / g2));
    s.blend().addStopsTo(pattern.get(), GradientBlend::Direction::Forward);
    cairo_pattern_set_extend(pattern.get(), mirrored ? CAIRO_EXTEND_REFLECT : CAIRO_EXTEND_REPEAT);
    setDeviceSource(cr, pattern.get());
}

} // namespace Gdiplus::detail
