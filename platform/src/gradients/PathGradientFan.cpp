#include "PathGradientFan.h"

#include "FlatFigures.h"

#include <algorithm>
#include <cmath>

namespace Gdiplus::detail {
namespace {

// Chord error of the flattened boundary, in device pixels: below what a
// 1/255 colour step can show on any ramp that fits a page.
constexpr double kTolerance = 0.05;
// How far the fan reaches beyond the boundary (device pixels), so that the
// anti-aliased mask finds colour in the partly covered pixels outside it.
constexpr double kOutset = 2.0;
constexpr double kMaxOutsetFactor = 64.0;

Vec2 minus(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
double cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
double dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
Vec2 toDevice(const Affine& m, Vec2 p) {
    m.apply(p.x, p.y);
    return p;
}

// Maps world points to the ramp coordinate u: 0 at c, 1 on the line through
// a and b. False when c lies on that line.
bool rampMatrix(Vec2 c, Vec2 a, Vec2 b, cairo_matrix_t* m) {
    const Vec2 edge = minus(b, a);
    const double len2 = dot(edge, edge);
    if (len2 == 0.0) {
        return false;
    }
    const Vec2 foot = {a.x + edge.x * dot(minus(c, a), edge) / len2,
                       a.y + edge.y * dot(minus(c, a), edge) / len2};
    const Vec2 n = minus(foot, c);
    const double d2 = dot(n, n);
    // The matrix's determinant is 1/d2.
    if (!(d2 > 0.0) || !std::isnormal(1.0 / d2)) {
        return false;
    }
    // u = (p − c)·n / |n|², v along the edge at the same scale.
    cairo_matrix_init(m, n.x / d2, -n.y / d2, n.y / d2, n.x / d2, -dot(c, n) / d2,
                      cross(c, n) / d2);
    return true;
}

void paintFan(cairo_t* cr, cairo_pattern_t* ramp, const std::vector<Vec2>& polygon, Vec2 c,
              const Affine& worldToDevice) {
    const Vec2 cd = toDevice(worldToDevice, c);
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 a = polygon[i];
        const Vec2 b = polygon[(i + 1) % polygon.size()];
        cairo_matrix_t m;
        if (!rampMatrix(c, a, b, &m)) {
            continue;
        }
        // Grow the triangle about c so that its outer edge lies kOutset device
        // pixels beyond ab; the ramp pads the boundary colour out there.
        const Vec2 ad = toDevice(worldToDevice, a), bd = toDevice(worldToDevice, b);
        const Vec2 edge = minus(bd, ad);
        const double reach = std::fabs(cross(edge, minus(cd, ad))) / std::hypot(edge.x, edge.y);
        if (!(reach > 0.0)) {
            continue;
        }
        const double k = std::min(1.0 + kOutset / reach, kMaxOutsetFactor);
        cairo_pattern_set_matrix(ramp, &m);
        cairo_set_source(cr, ramp);
        cairo_move_to(cr, c.x, c.y);
        cairo_line_to(cr, c.x + k * (a.x - c.x), c.y + k * (a.y - c.y));
        cairo_line_to(cr, c.x + k * (b.x - c.x), c.y + k * (b.y - c.y));
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

} // namespace

SurfacePtr paintPathGradient(const PathGradientSettings& s, const Affine& worldToDevice,
                             const PixelBox& box, cairo_antialias_t edge) {
    SurfacePtr image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box.width, box.height));
    CairoPtr cr(cairo_create(image.get()));
    const Affine toImage = worldToDevice * Affine::translation(-box.x, -box.y);
    const cairo_matrix_t m = toImage.toCairo();
    cairo_set_matrix(cr.get(), &m);
    cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_NONE);
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);

    // One ramp in its own coordinate u (0 centre, 1 boundary line), placed per
    // triangle by its matrix.
    PatternPtr ramp(cairo_pattern_create_linear(0.0, 0.0, 1.0, 0.0));
    s.blend().addStopsTo(ramp.get(), GradientBlend::Direction::Reversed);
    cairo_pattern_set_extend(ramp.get(), CAIRO_EXTEND_PAD);
    const Vec2 c{s.centre.X, s.centre.Y};
    for (const auto& polygon : flattenFigures(s.boundary, toImage, kTolerance)) {
        if (polygon.size() >= 3) {
            paintFan(cr.get(), ramp.get(), polygon, c, worldToDevice);
        }
    }

    // DEST_IN is unbounded in Cairo: it also clears everything outside the
    // boundary, the fan's outset included.
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_DEST_IN);
    cairo_set_antialias(cr.get(), edge);
    cairo_set_fill_rule(cr.get(), cairoFillRule(s.boundary.fillMode));
    cairo_set_source_rgba(cr.get(), 0.0, 0.0, 0.0, 1.0);
    s.boundary.appendTo(cr.get());
    cairo_fill(cr.get());
    cairo_surface_flush(image.get());
    return image;
}

} // namespace Gdiplus::detail
