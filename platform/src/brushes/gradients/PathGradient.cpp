#include "brushes/gradients/PathGradient.h"

#include "brushes/gradients/DeviceBands.h"
#include "brushes/gradients/DeviceSource.h"
#include "brushes/gradients/PathGradientFan.h"
#include "geometry/Flattening.h"

#include "geometry/DeviceRange.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Gdiplus::detail {
namespace {

// Largest image side the brush renders (Cairo's own limit for image surfaces).
// The clip keeps the image within the target surface, which already exists,
// so its size needs no further limit.
constexpr double kMaxSide = 32767.0;
// Device coordinates beyond this cannot be Cairo's (24.8 fixed point).
constexpr double kMaxCoordinate = 8388607.0;

struct Extent {
    double x1, y1, x2, y2;
    bool empty() const { return !(x1 < x2 && y1 < y2); }
    void intersect(const Extent& o) {
        x1 = std::max(x1, o.x1);
        y1 = std::max(y1, o.y1);
        x2 = std::min(x2, o.x2);
        y2 = std::min(y2, o.y2);
    }
};

// The device pixels a fill on cr can reach: its clip, and the bounds of its
// current path when it has one (a region fill paints through a mask and has
// none). The path's bounds, not its fill extents: Cairo works those out by
// tessellating the whole fill, which for an outline that crosses itself many
// times costs far more than the fill that follows, and a frame a little
// larger than the filled area only renders pixels the fill does not show.
Extent reachable(cairo_t* cr) {
    cairo_save(cr);
    cairo_identity_matrix(cr);
    Extent area{};
    cairo_clip_extents(cr, &area.x1, &area.y1, &area.x2, &area.y2);
    Extent path{};
    cairo_path_extents(cr, &path.x1, &path.y1, &path.x2, &path.y2);
    cairo_restore(cr);
    if (!path.empty()) {
        area.intersect(path);
    }
    return area;
}

Extent extentOf(const RectF& r) {
    const double x = r.X, y = r.Y;
    return {x, y, x + static_cast<double>(r.Width), y + static_cast<double>(r.Height)};
}

// The boundary's device bounds. Far beyond Cairo's range a float rectangle
// loses the near side (−1e12 + (1e12 + 40) is 0): there, the bounds of the
// points in double precision (control points hold their curves).
Extent deviceExtentOf(const PathData& boundary, const Affine& worldToDevice) {
    if (withinSafeRange(boundary, worldToDevice)) {
        return extentOf(worldToDevice.applyBounds(boundary.bounds()));
    }
    Extent e{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const DevicePoint& p : DeviceOutline::of(boundary, worldToDevice).points) {
        e.x1 = std::min(e.x1, p.x);
        e.y1 = std::min(e.y1, p.y);
        e.x2 = std::max(e.x2, p.x);
        e.y2 = std::max(e.y2, p.y);
    }
    return e;
}

// The whole device pixels the brush is rendered for on cr: what a fill can
// reach, within the boundary's bounds and its anti-aliased edge. nullopt when
// that is nothing, or more than an image can hold.
std::optional<PixelBox> frameOf(cairo_t* cr, const Affine& worldToDevice,
                                const PathData& boundary) {
    if (!worldToDevice.isInvertible()) {
        return std::nullopt;
    }
    Extent area = reachable(cr);
    const Extent bounds = deviceExtentOf(boundary, worldToDevice);
    area.intersect({bounds.x1 - 1.0, bounds.y1 - 1.0, bounds.x2 + 1.0, bounds.y2 + 1.0});
    if (area.empty()) {
        return std::nullopt;
    }
    area.x1 = std::floor(area.x1);
    area.y1 = std::floor(area.y1);
    area.x2 = std::ceil(area.x2);
    area.y2 = std::ceil(area.y2);
    if (area.x2 - area.x1 > kMaxSide || area.y2 - area.y1 > kMaxSide ||
        std::fabs(area.x1) > kMaxCoordinate || std::fabs(area.y1) > kMaxCoordinate) {
        return std::nullopt;
    }
    return PixelBox{static_cast<int>(area.x1), static_cast<int>(area.y1),
                    static_cast<int>(area.x2 - area.x1), static_cast<int>(area.y2 - area.y1)};
}

// The device pixels the fan is made for: the whole target image, whatever
// the clip, so that a fill painted in strips through clips gets the fan it
// gets in one piece. Targets without pixels of their own (vector surfaces)
// keep the frame itself.
PixelBox seenPixels(cairo_t* cr, const PixelBox& frame) {
    cairo_surface_t* target = cairo_get_target(cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) {
        return frame;
    }
    double ox = 0.0, oy = 0.0;
    cairo_surface_get_device_offset(target, &ox, &oy);
    return PixelBox{static_cast<int>(std::floor(-ox)), static_cast<int>(std::floor(-oy)),
                    cairo_image_surface_get_width(target), cairo_image_surface_get_height(target)};
}

void setClearSource(cairo_t* cr) {
    cairo_set_source_rgba(cr, 0.0, 0.0, 0.0, 0.0);
}

// Installs fan's image of box as cr's source; with no memory for the image,
// a transparent source (paint nothing rather than put cr in error).
void installImage(cairo_t* cr, const PathGradientFan& fan, const PixelBox& box) {
    const SurfacePtr image = fan.paint(box);
    if (image == nullptr) {
        setClearSource(cr);
        return;
    }
    // The image is pixel-aligned with the device: an integer translation.
    PatternPtr pattern(cairo_pattern_create_for_surface(image.get()));
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, -box.x, -box.y);
    cairo_pattern_set_matrix(pattern.get(), &m);
    cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_NEAREST);
    cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_NONE);
    setDeviceSource(cr, pattern.get());
}

// Bands pay off where the image would be made only to be composited: on
// raster targets. Vector targets keep the whole image in the document anyway.
bool rastersTo(cairo_t* cr) {
    return cairo_surface_get_type(cairo_get_group_target(cr)) == CAIRO_SURFACE_TYPE_IMAGE;
}

} // namespace

PointF boundaryCentroid(const PathData& boundary) {
    const Extent b = extentOf(boundary.bounds());
    const double w = b.x2 - b.x1, h = b.y2 - b.y1;
    // Flatten on a grid of about 4096 units over the bounds: fine enough for
    // the centroid and clear of Cairo's fixed-point range whatever the units.
    const double scale = 4096.0 / std::max(w, h);
    const Affine toGrid = Affine::translation(-b.x1, -b.y1) * Affine::scaling(scale, scale);
    double area2 = 0.0, sx = 0.0, sy = 0.0, meanX = 0.0, meanY = 0.0;
    size_t n = 0;
    for (const auto& polygon : flattenFigures(boundary, toGrid, 0.05)) {
        for (size_t i = 0; i < polygon.size(); ++i) {
            // Relative to the bounds' corner, for precision far from the origin.
            const double x0 = polygon[i].x - b.x1, y0 = polygon[i].y - b.y1;
            const Vec2& q = polygon[(i + 1) % polygon.size()];
            const double x1 = q.x - b.x1, y1 = q.y - b.y1;
            const double cross = x0 * y1 - x1 * y0;
            area2 += cross;
            sx += (x0 + x1) * cross;
            sy += (y0 + y1) * cross;
            meanX += x0;
            meanY += y0;
            ++n;
        }
    }
    double cx = w / 2.0, cy = h / 2.0;
    if (std::fabs(area2) > 1e-9 * w * h) {
        cx = sx / (3.0 * area2);
        cy = sy / (3.0 * area2);
    } else if (n > 0) {
        cx = meanX / static_cast<double>(n);
        cy = meanY / static_cast<double>(n);
    }
    return PointF(static_cast<REAL>(b.x1 + cx), static_cast<REAL>(b.y1 + cy));
}

void PathGradientImpl::applySource(cairo_t* cr, const SourceContext&) const {
    const Affine worldToDevice = userToDevice(cr);
    const std::optional<PixelBox> box = frameOf(cr, worldToDevice, settings.boundary);
    if (!box) {
        setClearSource(cr);
        return;
    }
    const PathGradientFan fan(settings, worldToDevice, cairo_get_antialias(cr),
                              seenPixels(cr, *box));
    installImage(cr, fan, *box);
}

void PathGradientImpl::paint(cairo_t* cr, const SourceContext&,
                             const PaintOperation& operation) const {
    const Affine worldToDevice = userToDevice(cr);
    const std::optional<PixelBox> box = frameOf(cr, worldToDevice, settings.boundary);
    if (!box) {
        setClearSource(cr);
        operation(cr);
        return;
    }
    const PathGradientFan fan(settings, worldToDevice, cairo_get_antialias(cr),
                              seenPixels(cr, *box));
    const int rows = bandRows(box->width);
    if (box->height <= rows || !rastersTo(cr)) {
        installImage(cr, fan, *box);
        operation(cr);
        return;
    }
    const bool banded = paintInBands(cr, *box, rows, [&](const PixelBox& band) {
        installImage(cr, fan, band);
        operation(cr);
    });
    if (!banded) {
        setClearSource(cr);
        operation(cr);
    }
}

} // namespace Gdiplus::detail
