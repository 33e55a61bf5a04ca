#include "PathGradientFan.h"

#include "FlatFigures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace Gdiplus::detail {
namespace {

// Chord error of the flattened boundary, in device pixels.
constexpr double kTolerance = 0.05;
// How far the fan reaches beyond the boundary (device pixels), so that the
// anti-aliased mask finds colour in the partly covered pixels outside it.
constexpr double kOutset = 2.0;
constexpr double kMaxGrowth = 64.0;
// Ramp samples over u in [0, 1]: a step is under a pixel for ramps up to
// 4096 pixels long.
constexpr int kRampSteps = 4096;

using Ramp = std::array<std::uint32_t, kRampSteps + 1>;

Vec2 minus(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
double cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
double dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

std::uint32_t premultiplied(const GradientBlend::Rgba& c) {
    auto byte = [](double v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
    };
    return byte(c.a) << 24 | byte(c.r * c.a) << 16 | byte(c.g * c.a) << 8 | byte(c.b * c.a);
}

// Cairo ARGB32 pixels by u = 1 − t (0 at the centre, 1 on the boundary).
// Channels are interpolated straight and then premultiplied.
void fillRamp(const GradientBlend& blend, Ramp& ramp) {
    for (int i = 0; i <= kRampSteps; ++i) {
        ramp[static_cast<size_t>(i)] = premultiplied(blend.at(1.0 - i / double{kRampSteps}));
    }
}

// u(p) = (p − c)·n / |n|², n from c to the foot of the perpendicular on the
// line through a and b. False when c lies on that line.
struct Affine1 {
    double ux, uy, u0;
};
bool rampAlong(Vec2 c, Vec2 a, Vec2 b, Affine1* u) {
    const Vec2 edge = minus(b, a);
    const double len2 = dot(edge, edge);
    if (!(len2 > 0.0)) {
        return false;
    }
    const double along = dot(minus(c, a), edge) / len2;
    const Vec2 n = minus({a.x + edge.x * along, a.y + edge.y * along}, c);
    const double d2 = dot(n, n);
    if (!(d2 > 0.0) || !std::isfinite(d2)) {
        return false;
    }
    *u = {n.x / d2, n.y / d2, -dot(c, n) / d2};
    return std::isfinite(u->ux) && std::isfinite(u->uy) && std::isfinite(u->u0);
}

// Writable view of a Cairo ARGB32 image.
struct Pixels {
    unsigned char* data;
    int stride, width, height;
    std::uint32_t* row(int y) const {
        return reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    }
};

// x where the edge meets the horizontal line at y, computed from the edge's
// endpoints in a fixed order, so that both triangles sharing it get the same
// value bit for bit.
double crossingX(Vec2 p, Vec2 q, double y) {
    if (q.y < p.y || (q.y == p.y && q.x < p.x)) {
        std::swap(p, q);
    }
    return p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y);
}

// Index of the first pixel whose centre (index + ½) is at or after v, within
// [0, limit]; clamped as a double so that far-away geometry cannot overflow.
int firstCentreAtOrAfter(double v, int limit) {
    return static_cast<int>(std::clamp(std::ceil(v - 0.5), 0.0, static_cast<double>(limit)));
}

// Pixel centres (i + ½, j + ½) inside the triangle, by the half-open rule on
// both axes, painted with ramp(u).
void scanTriangle(const Pixels& px, const std::array<Vec2, 3>& v, const Affine1& u,
                  const Ramp& ramp) {
    const double top = std::min({v[0].y, v[1].y, v[2].y});
    const double bottom = std::max({v[0].y, v[1].y, v[2].y});
    const int j0 = firstCentreAtOrAfter(top, px.height);
    const int j1 = firstCentreAtOrAfter(bottom, px.height);
    for (int j = j0; j < j1; ++j) {
        const double y = j + 0.5;
        double xs[2];
        int n = 0;
        for (int e = 0; e < 3 && n < 2; ++e) {
            const Vec2 p = v[static_cast<size_t>(e)], q = v[static_cast<size_t>((e + 1) % 3)];
            if ((p.y <= y && y < q.y) || (q.y <= y && y < p.y)) {
                xs[n++] = crossingX(p, q, y);
            }
        }
        if (n < 2) {
            continue;
        }
        const double left = std::min(xs[0], xs[1]), right = std::max(xs[0], xs[1]);
        const int i0 = firstCentreAtOrAfter(left, px.width);
        const int i1 = firstCentreAtOrAfter(right, px.width);
        if (i0 >= i1) {
            continue;
        }
        std::uint32_t* out = px.row(j);
        double value = u.ux * (i0 + 0.5) + u.uy * y + u.u0;
        for (int i = i0; i < i1; ++i, value += u.ux) {
            const double k = std::clamp(value, 0.0, 1.0) * kRampSteps + 0.5;
            out[i] = ramp[static_cast<size_t>(k)];
        }
    }
}

// The fan over one closed polygon (image coordinates) from c.
void scanFan(const Pixels& px, const std::vector<Vec2>& polygon, Vec2 c, const Ramp& ramp) {
    // Each triangle grows about c so that its outer side lies kOutset pixels
    // beyond the boundary edge, where u pads to the boundary colour. The
    // growth is chosen per vertex, so that neighbouring triangles keep
    // sharing their common side.
    const size_t n = polygon.size();
    std::vector<double> edgeGrowth(n, 0.0); // 0: no triangle over this edge
    std::vector<Affine1> ramps(n);
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = polygon[i], b = polygon[(i + 1) % n];
        if (!rampAlong(c, a, b, &ramps[i])) {
            continue;
        }
        const Vec2 edge = minus(b, a);
        const double reach = std::fabs(cross(edge, minus(c, a))) / std::hypot(edge.x, edge.y);
        if (reach > 0.0) {
            edgeGrowth[i] = std::min(1.0 + kOutset / reach, kMaxGrowth);
        }
    }
    std::vector<Vec2> grown(n);
    for (size_t v = 0; v < n; ++v) {
        const double k = std::max({1.0, edgeGrowth[v], edgeGrowth[(v + n - 1) % n]});
        grown[v] = {c.x + k * (polygon[v].x - c.x), c.y + k * (polygon[v].y - c.y)};
    }
    for (size_t i = 0; i < n; ++i) {
        if (edgeGrowth[i] > 0.0) {
            scanTriangle(px, {c, grown[i], grown[(i + 1) % n]}, ramps[i], ramp);
        }
    }
}

} // namespace

SurfacePtr paintPathGradient(const PathGradientSettings& s, const Affine& worldToDevice,
                             const PixelBox& box, cairo_antialias_t edge) {
    SurfacePtr image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box.width, box.height));
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) {
        return image;
    }
    const Affine toImage = worldToDevice * Affine::translation(-box.x, -box.y);
    auto ramp = std::make_unique<Ramp>();
    fillRamp(s.blend(), *ramp);

    cairo_surface_flush(image.get());
    const Pixels px{cairo_image_surface_get_data(image.get()),
                    cairo_image_surface_get_stride(image.get()), box.width, box.height};
    double cx = s.centre.X, cy = s.centre.Y;
    toImage.apply(cx, cy);
    for (auto polygon : flattenFigures(s.boundary, toImage, kTolerance)) {
        if (polygon.size() < 3) {
            continue;
        }
        for (Vec2& p : polygon) {
            toImage.apply(p.x, p.y);
        }
        scanFan(px, polygon, {cx, cy}, *ramp);
    }
    cairo_surface_mark_dirty(image.get());

    // DEST_IN is unbounded in Cairo: it also clears everything outside the
    // boundary, the fan's outset included.
    CairoPtr cr(cairo_create(image.get()));
    const cairo_matrix_t m = toImage.toCairo();
    cairo_set_matrix(cr.get(), &m);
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
