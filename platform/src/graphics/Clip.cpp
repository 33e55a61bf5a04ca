/*
 * Represents a clip in device pixels in one of three forms: infinite, a list of outlines whose
 * intersection is the clip, or an A8 mask with one byte per pixel. Regions and combinations stay
 * outlines while they are plain intersections; other operations go through toMask or rasterize and
 * combineMasks, and fromMask wraps the result. Finished clips are handed out as shared pointers to
 * const, so combine can return one of its operands itself. Outlines are drawn without antialiasing
 * throughout, which keeps masks, installed clips and single-pixel tests on the same edge rule.
 */
#include "graphics/Clip.h"

#include "geometry/DeviceRange.h"
#include "imaging/CoveredBox.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Gdiplus::detail {
namespace {

// Bounds reported for the infinite clip, as GDI+ reports them.
const RectF kInfiniteBounds(-4194304.0f, -4194304.0f, 8388608.0f, 8388608.0f);

// Sides below 1 are raised to 1, so an empty surface still gets a one-pixel mask. A new Cairo
// image starts zeroed, which here means nothing is inside.
SurfacePtr newMask(int width, int height) {
    return SurfacePtr(
        cairo_image_surface_create(CAIRO_FORMAT_A8, std::max(width, 1), std::max(height, 1)));
}

// With antialiasing off a pixel is either 0 or 255, never partly covered. The fill adds to what
// the mask already holds, so callers pass a fresh one. The outline must already be in mask pixels,
// as no matrix is set.
void fillMask(cairo_surface_t* mask, const PathData& deviceOutline) {
    CairoPtr cr(cairo_create(mask));
    cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(cr.get(), cairoFillRule(deviceOutline.fillMode));
    deviceOutline.appendTo(cr.get());
    cairo_fill(cr.get());
    cairo_surface_flush(mask);
}

void paintMask(cairo_surface_t* mask) {
    CairoPtr cr(cairo_create(mask));
    cairo_paint(cr.get());
    cairo_surface_flush(mask);
}

// a := a op b; both A8 masks of one size.
void combineMasks(cairo_surface_t* a, cairo_surface_t* b, CombineMode op) {
    // Cairo must finish pending drawing before the bytes are accessed directly, and must be told
    // of the change afterwards by cairo_surface_mark_dirty.
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    const int h = cairo_image_surface_get_height(a);
    const int w = cairo_image_surface_get_width(a);
    const int sa = cairo_image_surface_get_stride(a);
    const int sb = cairo_image_surface_get_stride(b);
    unsigned char* da = cairo_image_surface_get_data(a);
    const unsigned char* db = cairo_image_surface_get_data(b);
    for (int y = 0; y < h; ++y) {
        // Each mask is stepped by its own stride, since Cairo may pad rows beyond their width.
        combineMaskBytes(da + static_cast<ptrdiff_t>(y) * sa, db + static_cast<ptrdiff_t>(y) * sb,
                         static_cast<size_t>(w), op);
    }
    cairo_surface_mark_dirty(a);
}

// outline through toCairo, rewritten when it reaches beyond the rasteriser's
// range (see DeviceRange).
PathData withinRange(const PathData& outline, const Affine& toCairo, int width, int height) {
    if (withinSafeRange(outline, toCairo)) {
        return outline.transformed(toCairo);
    }
    return fillOutlineWithinRange(DeviceOutline::of(outline, toCairo), width, height)
        .toPathData(outline.fillMode);
}

// The shift comes after toDevice, so offset is measured in device pixels whatever the scale of the
// transform.
Affine withOffset(const Affine& toDevice, double offset) {
    return toDevice * Affine::translation(offset, offset);
}

// Walks the region tree depth first. A Combine node rasterises both children at the same size and
// merges the right one into the left one's mask, which becomes the result; the order matters for
// operations that are not symmetric.
SurfacePtr rasterize(const RegionNode& node, const Affine& toCairo, int width, int height) {
    if (node.kind == RegionNode::Kind::Combine) {
        SurfacePtr a = rasterize(*node.left, toCairo, width, height);
        SurfacePtr b = rasterize(*node.right, toCairo, width, height);
        combineMasks(a.get(), b.get(), node.op);
        return a;
    }
    SurfacePtr mask = newMask(width, height);
    if (node.kind == RegionNode::Kind::Infinite) {
        paintMask(mask.get());
    } else if (node.kind != RegionNode::Kind::Empty) {
        // An Empty node skips this and keeps the zeroed mask.
        fillMask(mask.get(), withinRange(node.leafOutline(), toCairo, width, height));
    }
    return mask;
}

RectF maskBounds(cairo_surface_t* mask) {
    const std::optional<PixelBox> box = coveredBox(mask);
    // No covered pixel gives a zero rectangle, which isEmpty then recognises.
    if (!box) {
        return RectF();
    }
    // Pixel i reported as [i, i + 1): integer clip rectangles read back unchanged.
    return RectF(static_cast<REAL>(box->x), static_cast<REAL>(box->y),
                 static_cast<REAL>(box->width), static_cast<REAL>(box->height));
}

} // namespace

std::shared_ptr<const Clip> Clip::infinite() {
    // Built once, on first use, and shared by all callers; initialisation of a local static is
    // thread-safe.
    static const std::shared_ptr<const Clip> clip = [] {
        auto c = std::make_shared<Clip>();
        c->bounds_ = kInfiniteBounds;
        return std::shared_ptr<const Clip>(std::move(c));
    }();
    return clip;
}

std::shared_ptr<const Clip> Clip::fromMask(SurfacePtr mask) {
    auto c = std::make_shared<Clip>();
    c->kind_ = Kind::Mask;
    // The bounds have to be read before the mask is moved into the clip.
    c->bounds_ = maskBounds(mask.get());
    c->mask_ = std::move(mask);
    return c;
}

std::shared_ptr<const Clip> Clip::bounded(std::shared_ptr<Clip> shapes, int width, int height) {
    // The mask costs a scan of the surface per shape: worth it for a few
    // large outlines, not for very many small ones.
    const size_t maskPixels = shapes->shapes_.size() * static_cast<size_t>(std::max(width, 1)) *
                              static_cast<size_t>(std::max(height, 1));
    // Outlines are kept unless they have more than kMaxOutlinePoints points and their masks would
    // stay within kMaxMaskPixels. Three shapes on an 800 by 600 surface count as 3 × 480000 =
    // 1440000 mask pixels.
    if (shapes->outlinePoints() <= kMaxOutlinePoints || maskPixels > kMaxMaskPixels) {
        return shapes;
    }
    return fromMask(shapes->toMask(width, height));
}

size_t Clip::outlinePoints() const {
    size_t points = 0;
    for (const PathData& shape : shapes_) {
        points += shape.points.size();
    }
    return points;
}

// An intersection of leaves becomes a list of outlines, one per leaf, and no leaves at all means
// no restriction. Other regions are rasterised at once, which limits them to the width by height
// surface.
std::shared_ptr<const Clip> Clip::fromRegion(const RegionNode& region, const Affine& toDevice,
                                             double offset, int width, int height) {
    const Affine toCairo = withOffset(toDevice, offset);
    std::vector<const RegionNode*> leaves;
    if (region.collectIntersection(leaves)) {
        if (leaves.empty()) {
            return infinite();
        }
        auto c = std::make_shared<Clip>();
        c->kind_ = Kind::Shapes;
        bool first = true;
        for (const RegionNode* leaf : leaves) {
            // The bounds come from the outline without offset, while the stored shape includes it:
            // bounds_ describes the clip in device coordinates, shapes_ what Cairo draws.
            PathData device = leaf->leafOutline().transformed(toDevice);
            const RectF b = device.bounds();
            if (first) {
                c->bounds_ = b;
                first = false;
            } else {
                RectF::Intersect(c->bounds_, c->bounds_, b);
            }
            c->shapes_.push_back(withinRange(leaf->leafOutline(), toCairo, width, height));
        }
        // Disjoint boxes can leave a negative size: [0, 10) and [20, 30) meet in a width of 10 −
        // 20 = −10. That is turned into the zero rectangle.
        if (c->bounds_.Width < 0.0f || c->bounds_.Height < 0.0f) {
            c->bounds_ = RectF();
        }
        return bounded(std::move(c), width, height);
    }
    return fromMask(rasterize(region, toCairo, width, height));
}

std::shared_ptr<const Clip> Clip::combine(const std::shared_ptr<const Clip>& current,
                                          const std::shared_ptr<const Clip>& incoming,
                                          CombineMode mode, int width, int height) {
    if (mode == CombineModeReplace) {
        return incoming;
    }
    const bool curInf = current->kind_ == Kind::Infinite;
    const bool newInf = incoming->kind_ == Kind::Infinite;
    if (mode == CombineModeIntersect) {
        if (curInf) {
            return incoming;
        }
        if (newInf) {
            return current;
        }
        // Intersecting two outline lists needs no rasterising: the joined list already means the
        // intersection of all its shapes. bounded may still turn a costly list into a mask.
        if (current->kind_ == Kind::Shapes && incoming->kind_ == Kind::Shapes) {
            auto c = std::make_shared<Clip>();
            c->kind_ = Kind::Shapes;
            c->shapes_ = current->shapes_;
            c->shapes_.insert(c->shapes_.end(), incoming->shapes_.begin(), incoming->shapes_.end());
            if (!RectF::Intersect(c->bounds_, current->bounds_, incoming->bounds_)) {
                c->bounds_ = RectF();
            }
            return bounded(std::move(c), width, height);
        }
    }
    // Handled before the masks, because a mask ends at the surface and would make an infinite
    // result finite.
    if (mode == CombineModeUnion && (curInf || newInf)) {
        return infinite();
    }
    // An infinite operand reaching this point counts as a fully covered surface, so the result is
    // limited to width by height. current is the left operand and incoming the right one.
    SurfacePtr a = current->toMask(width, height);
    SurfacePtr b = incoming->toMask(width, height);
    combineMasks(a.get(), b.get(), mode);
    return fromMask(std::move(a));
}

// Returns a new mask that the caller may overwrite, as combine does; even a clip that already
// holds a mask is copied.
SurfacePtr Clip::toMask(int width, int height) const {
    SurfacePtr mask = newMask(width, height);
    switch (kind_) {
    case Kind::Infinite:
        paintMask(mask.get());
        break;
    case Kind::Shapes: {
        // Starts from full coverage, the neutral value for the intersections that follow.
        paintMask(mask.get());
        for (const PathData& shape : shapes_) {
            SurfacePtr one = newMask(width, height);
            fillMask(one.get(), shape);
            combineMasks(mask.get(), one.get(), CombineModeIntersect);
        }
        break;
    }
    case Kind::Mask: {
        CairoPtr cr(cairo_create(mask.get()));
        cairo_set_source_surface(cr.get(), mask_.get(), 0.0, 0.0);
        // SOURCE replaces rather than blends, so when the sizes differ, pixels beyond the stored
        // mask come out as 0.
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr.get());
        cairo_surface_flush(mask.get());
        break;
    }
    }
    return mask;
}

// Replaces cr's clip instead of narrowing it. Outlines are installed exactly, by successive
// cairo_clip calls that intersect; a mask clip installs only its bounding rectangle, so pixels
// inside that box but outside the mask still pass.
void Clip::install(cairo_t* cr) const {
    cairo_reset_clip(cr);
    if (kind_ == Kind::Infinite) {
        return;
    }
    // cairo_save/cairo_restore would take the new clip away again: keep and put
    // back by hand the state that clipping needs changed.
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    const cairo_antialias_t antialias = cairo_get_antialias(cr);
    const cairo_fill_rule_t rule = cairo_get_fill_rule(cr);
    // Shapes and bounds are already in device pixels, so cr's own matrix must not apply to them.
    cairo_identity_matrix(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    if (kind_ == Kind::Shapes) {
        for (const PathData& shape : shapes_) {
            cairo_new_path(cr);
            shape.appendTo(cr);
            cairo_set_fill_rule(cr, cairoFillRule(shape.fillMode));
            cairo_clip(cr);
        }
    } else {
        const RectF& b = bounds_;
        cairo_rectangle(cr, b.X, b.Y, b.Width, b.Height);
        cairo_clip(cr);
    }
    cairo_set_matrix(cr, &matrix);
    cairo_set_antialias(cr, antialias);
    cairo_set_fill_rule(cr, rule);
}

// True means that installing either clip has the same effect. False may also be returned for equal
// clips: two separate masks are not compared byte by byte, and outlines must match point for point
// and in the same order.
bool Clip::installsAs(const Clip& other) const {
    if (this == &other) {
        return true;
    }
    if (kind_ != other.kind_) {
        return false;
    }
    switch (kind_) {
    case Kind::Infinite:
        return true;
    case Kind::Mask:
        return false;
    case Kind::Shapes:
        break;
    }
    auto samePoints = [](const PathData& a, const PathData& b) {
        return a.points.size() == b.points.size() &&
               std::equal(
                   a.points.begin(), a.points.end(), b.points.begin(),
                   [](const PointF& p, const PointF& q) { return p.X == q.X && p.Y == q.Y; });
    };
    return std::equal(shapes_.begin(), shapes_.end(), other.shapes_.begin(), other.shapes_.end(),
                      [&](const PathData& a, const PathData& b) {
                          return a.fillMode == b.fillMode && a.types == b.types && samePoints(a, b);
                      });
}

bool Clip::containsPixel(int px, int py) const {
    switch (kind_) {
    case Kind::Infinite:
        return true;
    case Kind::Shapes: {
        // Rasterise at that one pixel, so that edges follow exactly the rule
        // drawing uses (a centre on a right or bottom edge is outside).
        SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1));
        CairoPtr cr(cairo_create(surface.get()));
        cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_NONE);
        // Moves pixel (px, py) onto the only pixel of the surface: for (10, 20) the centre (10.5,
        // 20.5) lands on (0.5, 0.5).
        cairo_translate(cr.get(), -px, -py);
        for (const PathData& shape : shapes_) {
            cairo_new_path(cr.get());
            shape.appendTo(cr.get());
            cairo_set_fill_rule(cr.get(), cairoFillRule(shape.fillMode));
            cairo_clip(cr.get());
        }
        cairo_paint(cr.get());
        cairo_surface_flush(surface.get());
        return cairo_image_surface_get_data(surface.get())[0] != 0;
    }
    case Kind::Mask: {
        const int w = cairo_image_surface_get_width(mask_.get());
        const int h = cairo_image_surface_get_height(mask_.get());
        // A mask says nothing about pixels beyond its edges, so they count as outside.
        if (px < 0 || py < 0 || px >= w || py >= h) {
            return false;
        }
        const unsigned char* data = cairo_image_surface_get_data(mask_.get());
        return data[static_cast<ptrdiff_t>(py) * cairo_image_surface_get_stride(mask_.get()) +
                    px] != 0;
    }
    }
    return false;
}

// On success the clip is the pixels x0 ≤ x < x1, y0 ≤ y < y1, not limited to any surface, so
// values may be negative. The outputs are written only after the last test, so they keep their
// values when it returns false.
bool Clip::pixelRectangle(int& x0, int& y0, int& x1, int& y1) const {
    if (kind_ != Kind::Shapes || shapes_.size() != 1) {
        return false;
    }
    const PathData& shape = shapes_.front();
    const size_t n = shape.points.size();
    if (n < 4 || n > 5) {
        return false;
    }
    // Starts at 1 because the first point begins the figure and carries no line type.
    for (size_t i = 1; i < n; ++i) {
        if ((shape.types[i] & PathPointTypePathTypeMask) != PathPointTypeLine) {
            return false;
        }
    }
    // A fifth point is accepted only as an explicit return to the first.
    if (n == 5 &&
        (shape.points[4].X != shape.points[0].X || shape.points[4].Y != shape.points[0].Y)) {
        return false;
    }
    // Four corners, each edge along one axis.
    for (size_t i = 0; i < 4; ++i) {
        const PointF& a = shape.points[i];
        const PointF& b = shape.points[(i + 1) % 4];
        if (a.X != b.X && a.Y != b.Y) {
            return false;
        }
    }
    const auto [minX, maxX] =
        std::minmax({shape.points[0].X, shape.points[1].X, shape.points[2].X, shape.points[3].X});
    const auto [minY, maxY] =
        std::minmax({shape.points[0].Y, shape.points[1].Y, shape.points[2].Y, shape.points[3].Y});
    // Keeps the fixed-point values below small: 1e6 × 256 = 2.56e8 fits a 32-bit integer. The
    // comparison is negated so that a NaN extreme is refused too.
    if (!(std::fabs(minX) < 1e6f && std::fabs(maxX) < 1e6f && std::fabs(minY) < 1e6f &&
          std::fabs(maxY) < 1e6f)) {
        return false;
    }
    // In Cairo's 24.8 fixed point, as the aliased clip rounds its edges: a
    // pixel is in when the edge lies at or before its centre.
    auto firstPixelFrom = [](REAL edge) {
        // Edge 2.5 gives 640, and (640 + 127) >> 8 = 2, so pixel 2 with its centre at 2.5 is the
        // first one in. One step further, 641 + 127 = 768 gives 3. As a right edge, 2.5 leaves
        // pixel 2 out.
        const long fixed = std::lrint(static_cast<double>(edge) * 256.0);
        return static_cast<int>((fixed + 127) >> 8);
    };
    x0 = firstPixelFrom(minX);
    x1 = firstPixelFrom(maxX);
    y0 = firstPixelFrom(minY);
    y1 = firstPixelFrom(maxY);
    return true;
}

// Judged from bounds_ alone. Shapes that do not overlap although their boxes do are therefore
// reported as not empty.
bool Clip::isEmpty() const {
    return kind_ != Kind::Infinite && (bounds_.Width <= 0.0f || bounds_.Height <= 0.0f);
}

} // namespace Gdiplus::detail
