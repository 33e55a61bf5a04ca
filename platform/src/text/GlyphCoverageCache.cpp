// Glyph coverage rasterised once per (outline, matrix, phase) and composited
// by hand at whole device pixels.

#include "platform/GlyphCoverageCache.h"

#include "brushes/GpBrush.h"
#include "core/Api.h"
#include "geometry/GpPath.h"
#include "graphics/GpGraphics.h"
#include "imaging/CoveredBox.h"
#include "imaging/GpBitmap.h"

#include <cairo.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace Gdiplus {

namespace {

// Sub-pixel phases per pixel: the resolution of Cairo's fixed-point
// coordinates, so that quantising an origin moves it by less than Cairo's
// own rounding of any point.
constexpr int kPhases = 256;

// Everything that changes the coverage bytes. The whole-pixel part of the position is left out, so
// the same glyph at x = 10.5 and x = 42.5 shares one entry.
struct FullKey {
    GlyphCoverageKey glyph;
    double linear[4];
    int phaseX;
    int phaseY;
    bool smooth;

    bool operator==(const FullKey& other) const {
        // Comparing the bits of the doubles keeps equality in step with FullKeyHash, which hashes
        // those same bits. 0.0 and -0.0 count as different keys, which costs only an extra entry.
        return glyph == other.glyph && std::memcmp(linear, other.linear, sizeof linear) == 0 &&
               phaseX == other.phaseX && phaseY == other.phaseY && smooth == other.smooth;
    }
};

struct FullKeyHash {
    std::size_t operator()(const FullKey& k) const {
        std::uint64_t h = 0x9E3779B97F4A7C15ull;
        auto mix = [&h](std::uint64_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
        for (const std::uint64_t w : k.glyph.words) {
            mix(w);
        }
        for (const double d : k.linear) {
            mix(std::bit_cast<std::uint64_t>(d));
        }
        // Both phases lie in 0 to 255, so they fit one word without overlapping.
        mix(static_cast<std::uint64_t>(k.phaseX) << 32 | static_cast<std::uint32_t>(k.phaseY));
        mix(k.smooth ? 1u : 0u);
        return static_cast<std::size_t>(h);
    }
};

// Coverage of one glyph: width × height bytes, its top-left pixel at
// (left, top) from the whole pixel of the origin. Empty for a blank glyph.
struct Coverage {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;
};

// x·a/255 rounded to nearest, on the two 8-bit channels at bits 0 and 16.
std::uint32_t scalePair(std::uint32_t x, std::uint32_t a) {
    // Adding t >> 8 to the biased product divides by 255 without a division. For x = 200 and a =
    // 128: 25600 + 128 = 25728, plus 100 is 25828, and >> 8 gives 100 (exactly 100.39). The
    // largest sum, 65407, stays below 65536, so the lower channel never carries into the upper.
    std::uint32_t t = (x & 0x00FF00FFu) * a + 0x00800080u;
    t += (t >> 8) & 0x00FF00FFu;
    return (t >> 8) & 0x00FF00FFu;
}

// src·a + dst·(255 − a), per channel, each product rounded.
std::uint32_t blend(std::uint32_t src, std::uint32_t a, std::uint32_t dst) {
    const std::uint32_t rest = 255u - a;
    // The two products cannot exceed a and 255 - a, so each channel's sum is at most 255 and the
    // pair can be added without a carry.
    const std::uint32_t low = scalePair(src, a) + scalePair(dst, rest);
    const std::uint32_t high = scalePair(src >> 8, a) + scalePair(dst >> 8, rest);
    return (low & 0x00FF00FFu) | ((high & 0x00FF00FFu) << 8);
}

// Full alpha is required because Cairo's pixels are premultiplied: only then is the brush colour
// already the pixel value to store. argb is set only on success.
bool opaqueSolid(const Brush& brush, std::uint32_t& argb) {
    const auto* solid =
        dynamic_cast<const detail::SolidFillImpl*>(detail::BrushImpl::from(brush.GetNativeBrush()));
    if (solid == nullptr || (solid->color >> 24) != 0xFFu) {
        return false;
    }
    argb = solid->color;
    return true;
}

// Returns the surface only if its pixels can be written as 32-bit words at their device
// coordinates. A device scale or offset would make a coordinate differ from its pixel index, so it
// gives nullptr.
cairo_surface_t* imageTarget(GpGraphics& g) {
    cairo_surface_t* surface = cairo_get_target(g.cr());
    if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) {
        return nullptr;
    }
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) {
        return nullptr;
    }
    double sx = 0.0, sy = 0.0, ox = 0.0, oy = 0.0;
    cairo_surface_get_device_scale(surface, &sx, &sy);
    cairo_surface_get_device_offset(surface, &ox, &oy);
    if (sx != 1.0 || sy != 1.0 || ox != 0.0 || oy != 0.0) {
        return nullptr;
    }
    return surface;
}

// Rasterises path (world units, origin at 0, 0) through linear plus the
// phase offset. False when the coverage would be too large.
bool rasterise(const detail::PathData& path, const detail::Affine& linear, double phaseX,
               double phaseY, bool smooth, Coverage& out) {
    // Success with out left empty, which is how a blank glyph is represented.
    if (path.points.empty()) {
        return true;
    }
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    // Curve control points are included. A Bézier curve lies within the hull of its points, so the
    // box can be too large but never cuts the shape.
    for (const PointF& p : path.points) {
        double x = p.X, y = p.Y;
        linear.apply(x, y);
        x += phaseX;
        y += phaseY;
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    // Must come before the casts to int below, which are undefined for infinities and NaN, and
    // before a surface of that size is allocated.
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1) ||
        x1 - x0 > GlyphCoverageCache::kMaxSide || y1 - y0 > GlyphCoverageCache::kMaxSide) {
        return false;
    }
    // One pixel of margin: anti-aliasing reaches the pixels an edge touches.
    const int left = static_cast<int>(std::floor(x0)) - 1;
    const int top = static_cast<int>(std::floor(y0)) - 1;
    // For x from 0.3 to 5.2, left is -1 and width is 6 + 1 + 1 = 8, so the surface holds pixel
    // columns -1 to 6.
    const int width = static_cast<int>(std::ceil(x1)) + 1 - left;
    const int height = static_cast<int>(std::ceil(y1)) + 1 - top;
    detail::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_A8, width, height));
    detail::CairoPtr cr(cairo_create(surface.get()));
    // A surface that could not be created puts the context in an error state, so this one test
    // covers both.
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
        throw std::bad_alloc();
    }
    // Subtracting left and top moves the glyph's box to the surface's origin; they are added back
    // when out.left and out.top are set.
    const cairo_matrix_t m = {linear.m11, linear.m12,    linear.m21,
                              linear.m22, phaseX - left, phaseY - top};
    cairo_set_matrix(cr.get(), &m);
    cairo_set_antialias(cr.get(), smooth ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(cr.get(), detail::cairoFillRule(path.fillMode));
    path.appendTo(cr.get());
    cairo_fill(cr.get());
    // Only the box of the pixels covered is kept: the margin and the
    // surface's row padding are mostly empty.
    const std::optional<detail::PixelBox> ink = detail::coveredBox(surface.get());
    if (!ink) {
        return true; // nothing covered
    }
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    out.left = left + ink->x;
    out.top = top + ink->y;
    out.width = ink->width;
    out.height = ink->height;
    const auto keptWidth = static_cast<std::size_t>(out.width);
    out.alpha.resize(keptWidth * static_cast<std::size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        // Rows are packed without the surface's stride, as composite expects when it steps by
        // c.width.
        std::memcpy(out.alpha.data() + static_cast<std::size_t>(y) * keptWidth,
                    data + static_cast<std::ptrdiff_t>(y + ink->y) * stride + ink->x, keptWidth);
    }
    return true;
}

// The pixels a fill may change: the surface, within the clip's rectangle.
// False when the clip is neither infinite nor one rectangle.
bool drawableBox(const GpGraphics& g, cairo_surface_t* target, int& x0, int& y0, int& x1, int& y1) {
    x0 = 0;
    y0 = 0;
    x1 = cairo_image_surface_get_width(target);
    y1 = cairo_image_surface_get_height(target);
    const detail::Clip& clip = *g.state.clip;
    if (clip.kind() == detail::Clip::Kind::Infinite) {
        return true;
    }
    int cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
    if (!clip.pixelRectangle(cx0, cy0, cx1, cy1)) {
        return false;
    }
    // The result can be empty, with x0 >= x1, when the clip lies off the surface; composite then
    // draws nothing.
    x0 = std::max(x0, cx0);
    y0 = std::max(y0, cy0);
    x1 = std::min(x1, cx1);
    y1 = std::min(y1, cy1);
    return true;
}

// Blends the coverage into the target within the box. The arithmetic is in long long so that
// adding offsets and sizes to a large origin cannot overflow before clipping.
void composite(cairo_surface_t* target, const Coverage& c, int originX, int originY,
               std::uint32_t argb, int boxX0, int boxY0, int boxX1, int boxY1) {
    const long long left = static_cast<long long>(originX) + c.left;
    const long long top = static_cast<long long>(originY) + c.top;
    const long long x0 = std::max<long long>(boxX0, left);
    const long long y0 = std::max<long long>(boxY0, top);
    const long long x1 = std::min<long long>(boxX1, left + c.width);
    const long long y1 = std::min<long long>(boxY1, top + c.height);
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    // Cairo requires a flush before its pixels are touched directly and a dirty mark afterwards;
    // without them it may work from stale contents.
    cairo_surface_flush(target);
    unsigned char* data = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    for (long long y = y0; y < y1; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride) + x0;
        // Skips the clipped rows and columns: a glyph whose left is -2 in a box starting at 0
        // begins with its third coverage byte.
        const std::uint8_t* alpha = c.alpha.data() + (y - top) * c.width + (x0 - left);
        for (long long i = 0; i < x1 - x0; ++i) {
            const std::uint32_t a = alpha[i];
            // Full coverage gives the colour itself and zero leaves the pixel alone, so only edge
            // pixels pay for a blend.
            if (a == 255u) {
                row[i] = argb;
            } else if (a != 0u) {
                row[i] = blend(argb, a, row[i]);
            }
        }
    }
    cairo_surface_mark_dirty_rectangle(target, static_cast<int>(x0), static_cast<int>(y0),
                                       static_cast<int>(x1 - x0), static_cast<int>(y1 - y0));
}

// What a fill needs of the Graphics and the brush, or false when it cannot
// draw with them.
struct FillPlan {
    cairo_surface_t* target = nullptr;
    std::uint32_t argb = 0;
    detail::Affine toCairo;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // the pixels it may change
};

// The common test of canFill and fill, so both judge the Graphics and brush alike. Fields of plan
// may be partly set on failure and are valid only when it returns true.
bool planFill(const Graphics& graphics, const Brush& brush, FillPlan& plan) {
    GpGraphics* g = graphics.GetNativeGraphics();
    if (g == nullptr || !opaqueSolid(brush, plan.argb) || g->target().isLocked()) {
        return false;
    }
    // An opaque colour replaces what it fully covers in either mode, so one blend serves both.
    if (g->state.compositing != CompositingModeSourceOver &&
        g->state.compositing != CompositingModeSourceCopy) {
        return false;
    }
    plan.target = imageTarget(*g);
    if (plan.target == nullptr ||
        !drawableBox(*g, plan.target, plan.x0, plan.y0, plan.x1, plan.y1)) {
        return false;
    }
    plan.toCairo = g->worldToCairo();
    return plan.toCairo.isInvertible();
}

} // namespace

struct GlyphCoverageCache::Store {
    // bytes is the running estimate of what entries holds and must change together with it.
    std::size_t maxBytes;
    std::size_t bytes = 0;
    std::unordered_map<FullKey, Coverage, FullKeyHash> entries;
};

GlyphCoverageCache::GlyphCoverageCache(std::size_t maxBytes)
    : store_(std::make_unique<Store>(Store{maxBytes, 0, {}})) {}

// Defined here because Store is complete only in this file, and destroying store_ needs the
// complete type.
GlyphCoverageCache::~GlyphCoverageCache() = default;

// A true answer does not promise that fill will draw: an origin out of range or a glyph that is
// too large can still make it return NotImplemented.
bool GlyphCoverageCache::canFill(const Graphics& graphics, const Brush& brush) {
    FillPlan plan;
    return planFill(graphics, brush, plan);
}

// Splits the device origin into a whole pixel and a phase, finds or rasterises the coverage for
// that phase, then composites it at the whole pixel. NotImplemented means nothing was drawn and
// the caller has to draw the glyph another way.
Status GlyphCoverageCache::fill(Graphics& graphics, const Brush& brush, const GlyphCoverageKey& key,
                                REAL originX, REAL originY,
                                const std::function<bool(GraphicsPath&)>& outline) {
    return detail::apiCall([&]() -> Status {
        FillPlan plan;
        if (!planFill(graphics, brush, plan) || !std::isfinite(originX) ||
            !std::isfinite(originY)) {
            return NotImplemented;
        }
        GpGraphics& g = *graphics.GetNativeGraphics();
        const detail::Affine& toCairo = plan.toCairo;
        double dx = originX, dy = originY;
        toCairo.apply(dx, dy);
        // Written as a negated less-than so that NaN is refused too. The limit keeps the
        // whole-pixel values within int for the casts below.
        if (!(std::fabs(dx) < 1e9) || !(std::fabs(dy) < 1e9)) {
            return NotImplemented;
        }
        double wholeX = std::floor(dx);
        double wholeY = std::floor(dy);
        // For dx = 12.3 the whole part is 12 and the phase lround(76.8) = 77. Since floor rounds
        // down, -0.25 gives -1 and phase 192, so phases are never negative.
        int phaseX = static_cast<int>(std::lround((dx - wholeX) * kPhases));
        int phaseY = static_cast<int>(std::lround((dy - wholeY) * kPhases));
        // Rounding can reach the next pixel: 12.999 gives 255.7, rounded to 256, which becomes
        // phase 0 of pixel 13.
        if (phaseX == kPhases) {
            phaseX = 0;
            wholeX += 1.0;
        }
        if (phaseY == kPhases) {
            phaseY = 0;
            wholeY += 1.0;
        }
        const SmoothingMode s = g.state.smoothing;
        const bool smooth = s == SmoothingModeAntiAlias || s == SmoothingModeHighQuality ||
                            s == SmoothingModeAntiAlias8x8;
        const FullKey full{
            key, {toCairo.m11, toCairo.m12, toCairo.m21, toCairo.m22}, phaseX, phaseY, smooth};
        auto found = store_->entries.find(full);
        if (found == store_->entries.end()) {
            GraphicsPath path;
            Coverage coverage;
            // The outline is asked for only on a miss. If it returns false, the empty coverage is
            // stored as well, so that glyph is not asked for again while the entry lasts.
            if (outline(path)) {
                detail::Affine linear = toCairo;
                // The translation is already in the whole pixel and the phase; leaving it here
                // would count it twice and tie the entry to one position.
                linear.dx = 0.0;
                linear.dy = 0.0;
                if (!rasterise(path.GetNativePath()->data, linear,
                               static_cast<double>(phaseX) / kPhases,
                               static_cast<double>(phaseY) / kPhases, smooth, coverage)) {
                    return NotImplemented;
                }
            }
            const std::size_t size = coverage.alpha.size() + sizeof(Coverage) + sizeof(FullKey);
            // When the limit would be passed, the whole cache is dropped rather than single
            // entries. This is done before the new entry is inserted, so no reference into the map
            // is held at that moment.
            if (store_->bytes + size > store_->maxBytes) {
                store_->entries.clear();
                store_->bytes = 0;
            }
            store_->bytes += size;
            found = store_->entries.emplace(full, std::move(coverage)).first;
            ++misses_;
        } else {
            ++hits_;
        }
        const Coverage& coverage = found->second;
        // A blank glyph such as a space counts as drawn, without opening the target.
        if (coverage.alpha.empty()) {
            return Ok;
        }
        g.target().beginDraw();
        composite(plan.target, coverage, static_cast<int>(wholeX), static_cast<int>(wholeY),
                  plan.argb, plan.x0, plan.y0, plan.x1, plan.y1);
        g.target().endDraw();
        return Ok;
    });
}

} // namespace Gdiplus
