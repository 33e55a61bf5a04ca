#include "brushes/gradients/PathGradientFan.h"

#include "geometry/Flattening.h"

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
std::vector<std::uint32_t> sampledRamp(const GradientBlend& blend) {
    // Sample i of the ramp is the blend at t = 1 − i / kRampSteps.
    const std::vector<GradientBlend::Rgba> byT = blend.samples(kRampSteps);
    std::vector<std::uint32_t> ramp(kRampSteps + 1);
    for (int i = 0; i <= kRampSteps; ++i) {
        ramp[static_cast<size_t>(i)] = premultiplied(byT[static_cast<size_t>(kRampSteps - i)]);
    }
    return ramp;
}

// The ramp depends on the blend alone: fills that make a brush of the same
// blend each time (a document's radial gradients) sample it once. One ramp
// per thread, so that threads never wait on each other.
std::vector<std::uint32_t> rampOf(const GradientBlend& blend) {
    struct Last {
        std::vector<ARGB> colors;
        std::vector<REAL> positions;
        std::vector<std::uint32_t> ramp;
    };
    thread_local Last last;
    if (last.ramp.empty() || last.colors != blend.colors() || last.positions != blend.positions()) {
        last = {blend.colors(), blend.positions(), sampledRamp(blend)};
    }
    return last.ramp;
}

// An affine function of the point: ux·x + uy·y + u0.
struct Affine1 {
    double ux, uy, u0;
};

// u(p) = (p − c)·n / |n|², n from c to the foot of the perpendicular on the
// line through a and b. False when c lies on that line.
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

// A device coordinate as a whole pixel of Cairo's range (0 for NaN).
int wholePixel(double v) {
    constexpr double kMaxCoordinate = 8388607.0;
    return std::isnan(v)
               ? 0
               : static_cast<int>(std::clamp(std::floor(v), -kMaxCoordinate, kMaxCoordinate));
}

// Index of the first pixel whose centre (index + ½) is at or after v, within
// [lo, hi]; clamped as a double so that far-away geometry cannot overflow.
int firstCentreAtOrAfter(double v, int lo, int hi) {
    if (std::isnan(v)) {
        return lo;
    }
    return static_cast<int>(
        std::clamp(std::ceil(v - 0.5), static_cast<double>(lo), static_cast<double>(hi)));
}

// x where the edge meets the horizontal line at y, computed from the edge's
// endpoints in a fixed order, so that both triangles sharing it get the same
// value bit for bit.
double crossingX(Vec2 p, Vec2 q, double y) {
    if (q.y < p.y || (q.y == p.y && q.x < p.x)) {
        std::swap(p, q);
    }
    return p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y);
}

// Writable view of a Cairo ARGB32 image holding the pixels of box (the fan's
// space).
struct Pixels {
    unsigned char* data;
    int stride;
    PixelBox box;
    std::uint32_t* row(int y) const {
        return reinterpret_cast<std::uint32_t*>(data +
                                                static_cast<std::ptrdiff_t>(y - box.y) * stride);
    }
};

// The boundary mapped by toFan and rounded to Cairo's fixed-point grid, as
// Cairo fills it; beyond that grid's range, mapped in double precision.
// False on a Cairo failure.
bool outlineOf(const PathData& boundary, const Affine& toFan, DeviceOutline& out) {
    if (!withinFixedPoint(boundary, toFan)) {
        out = DeviceOutline::of(boundary, toFan);
        return true;
    }
    // Paths are not clipped to the surface while they are built: a one-pixel
    // surface serves any extent.
    SurfacePtr scratch(cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1));
    CairoPtr cr(cairo_create(scratch.get()));
    const cairo_matrix_t m = toFan.toCairo();
    cairo_set_matrix(cr.get(), &m);
    boundary.appendTo(cr.get());
    cairo_identity_matrix(cr.get());
    const CairoPathPtr path(cairo_copy_path(cr.get()));
    if (path == nullptr || path->status != CAIRO_STATUS_SUCCESS) {
        return false;
    }
    out = DeviceOutline::of(*path);
    return true;
}

} // namespace

// One triangle of the fan with its ramp parameter u (0 at the centre, 1 on
// the boundary edge).
struct FanTriangle {
    std::array<Vec2, 3> v;
    Affine1 u;
};

namespace {

// The fan over one closed polygon (the fan's space) from c.
void addFan(const std::vector<Vec2>& polygon, Vec2 c, std::vector<FanTriangle>& triangles) {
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
            triangles.push_back({{c, grown[i], grown[(i + 1) % n]}, ramps[i]});
        }
    }
}

// Pixel centres (i + ½, j + ½) inside the triangle, by the half-open rule on
// both axes, painted with ramp(u). u is evaluated afresh at every pixel, so
// a pixel's value does not depend on where px's box starts.
void scanTriangle(const Pixels& px, const FanTriangle& t, const std::vector<std::uint32_t>& ramp) {
    const auto& v = t.v;
    const Affine1& u = t.u;
    const PixelBox& b = px.box;
    const double top = std::min({v[0].y, v[1].y, v[2].y});
    const double bottom = std::max({v[0].y, v[1].y, v[2].y});
    const int j0 = firstCentreAtOrAfter(top, b.y, b.y + b.height);
    const int j1 = firstCentreAtOrAfter(bottom, b.y, b.y + b.height);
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
        const int i0 = firstCentreAtOrAfter(left, b.x, b.x + b.width);
        const int i1 = firstCentreAtOrAfter(right, b.x, b.x + b.width);
        std::uint32_t* out = px.row(j);
        const double rowBase = u.uy * y + u.u0;
        for (int i = i0; i < i1; ++i) {
            const double value = u.ux * (i + 0.5) + rowBase;
            const double k = std::clamp(value, 0.0, 1.0) * kRampSteps + 0.5;
            out[i - b.x] = ramp[static_cast<size_t>(k)];
        }
    }
}

} // namespace

PathGradientFan::PathGradientFan(const PathGradientSettings& s, const Affine& worldToDevice,
                                 cairo_antialias_t edge, const std::optional<PixelBox>& seen)
    : ramp_(rampOf(s.blend())), fillRule_(cairoFillRule(s.boundary.fillMode)), edge_(edge) {
    const RectF bounds = worldToDevice.applyBounds(s.boundary.bounds());
    originX_ = wholePixel(bounds.X);
    originY_ = wholePixel(bounds.Y);
    const Affine toFan = worldToDevice * Affine::translation(-originX_, -originY_);
    double cx = s.centre.X, cy = s.centre.Y;
    toFan.apply(cx, cy);
    std::vector<std::vector<Vec2>> polygons;
    if (seen) {
        // The seen pixels in the fan's space, with the outset and a pixel of
        // the mask's anti-aliasing around them.
        const double grow = kOutset + 1.0;
        const FanFocus focus{static_cast<double>(seen->x) - originX_ - grow,
                             static_cast<double>(seen->y) - originY_ - grow,
                             static_cast<double>(seen->x) + seen->width - originX_ + grow,
                             static_cast<double>(seen->y) + seen->height - originY_ + grow,
                             {cx, cy}};
        polygons = flattenFigures(s.boundary, toFan, kTolerance, focus);
    } else {
        polygons = flattenFigures(s.boundary, toFan, kTolerance);
    }
    for (auto& polygon : polygons) {
        if (polygon.size() < 3) {
            continue;
        }
        for (Vec2& p : polygon) {
            toFan.apply(p.x, p.y);
        }
        addFan(polygon, {cx, cy}, triangles_);
    }
    outlineOk_ = outlineOf(s.boundary, toFan, outline_);
}

PathGradientFan::~PathGradientFan() = default;

size_t PathGradientFan::triangleCount() const {
    return triangles_.size();
}

SurfacePtr PathGradientFan::paint(const PixelBox& box) const {
    if (!outlineOk_) {
        return nullptr;
    }
    SurfacePtr image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box.width, box.height));
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) {
        return nullptr;
    }
    const PixelBox local{box.x - originX_, box.y - originY_, box.width, box.height};
    cairo_surface_flush(image.get());
    const Pixels px{cairo_image_surface_get_data(image.get()),
                    cairo_image_surface_get_stride(image.get()), local};
    for (const FanTriangle& t : triangles_) {
        scanTriangle(px, t, ramp_);
    }
    cairo_surface_mark_dirty(image.get());

    // DEST_IN is unbounded in Cairo: it also clears everything outside the
    // boundary, the fan's outset included. The outline is on the 1/256 grid
    // and the translation whole: Cairo fills the same outline for every box.
    // Far from the image it is rewritten for the image alone, which keeps
    // every pixel of it.
    CairoPtr cr(cairo_create(image.get()));
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_DEST_IN);
    cairo_set_antialias(cr.get(), edge_);
    cairo_set_fill_rule(cr.get(), fillRule_);
    cairo_set_source_rgba(cr.get(), 0.0, 0.0, 0.0, 1.0);
    DeviceOutline inImage = outline_;
    for (DevicePoint& p : inImage.points) {
        p.x -= local.x;
        p.y -= local.y;
    }
    appendFillOutline(cr.get(), inImage, box.width, box.height,
                      [&](cairo_t* c) { inImage.appendTo(c); });
    cairo_fill(cr.get());
    const bool masked = cairo_status(cr.get()) == CAIRO_STATUS_SUCCESS;
    cr.reset();
    cairo_surface_flush(image.get());
    return masked ? std::move(image) : nullptr;
}

} // namespace Gdiplus::detail
