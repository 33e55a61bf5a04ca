// GdipDrawDriverString: glyphs at caller positions, filled like a path.
//
// The glyphs are laid out first, in Cairo device coordinates, on a scratch
// context; then the usual drawing bracket paints them with the brush as a
// mask, so clip, compositing mode and every brush type behave as for fills.
// Hinted upright text of ordinary sizes is shown from Cairo's glyph cache
// (a glyph is rasterised once per size, as every text renderer does); every
// other case fills the glyph outlines as one path.

#include "brushes/GpBrush.h"
#include "core/Api.h"
#include "geometry/DeviceRange.h"
#include "geometry/GpMatrix.h"
#include "graphics/GpGraphics.h"
#include "imaging/GpBitmap.h"
#include "platform/GdiplusFont.h"
#include "text/GlyphOutlines.h"
#include "text/GpFont.h"
#include "text/TextRasterMode.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

namespace Gdiplus {

using detail::Affine;
using detail::apiCall;

namespace {

constexpr INT kKnownFlags = DriverStringOptionsCmapLookup | DriverStringOptionsVertical |
                            DriverStringOptionsRealizedAdvance | DriverStringOptionsLimitSubpixel;

// Beyond this, FreeType's pixel sizes overflow: larger glyphs are taken at
// a power-of-two fraction of their size and scaled up in double precision.
constexpr double kMaxDevicePixelsPerEm = 32768.0;
// Below a 64th of a pixel per em nothing can show.
constexpr double kMinDevicePixelsPerEm = 1.0 / 64.0;
// Glyph origins within this are placed by Cairo, in its fixed-point path
// coordinates; further out, the outlines are placed in double precision.
constexpr double kMaxCairoOrigin = detail::kFixedPointLimit;
// How far glyphs reach from their origin when the face does not say (ems).
constexpr double kDefaultGlyphReachEms = 4.0;

// World units per em of font on graphics (see GdiplusFont.h).
double emInWorldUnits(const GpFont& font, const GpGraphics& graphics) {
    const double em = font.emSize;
    if (font.unit == UnitWorld || font.unit == UnitPixel) {
        return em;
    }
    const double dpi = graphics.dpiY();
    double devicePerWorld = detail::unitScale(graphics.state.pageUnit, dpi) *
                            static_cast<double>(graphics.state.pageScale);
    if (!(devicePerWorld > 0.0)) {
        devicePerWorld = 1.0;
    }
    return em * detail::unitScale(font.unit, dpi) / devicePerWorld;
}

// Largest stretch of a 2×2 linear map (its spectral norm).
double largestScale(const Affine& m) {
    const double a = m.m11 * m.m11 + m.m12 * m.m12 + m.m21 * m.m21 + m.m22 * m.m22;
    const double d = std::fabs(m.determinant());
    return std::sqrt((a + std::sqrt(std::max(0.0, a * a - 4.0 * d * d))) / 2.0);
}

Affine linearPart(const Affine& m) {
    return {m.m11, m.m12, m.m21, m.m22, 0.0, 0.0};
}

// Above this many device pixels per em, glyphs are filled as outlines: Cairo's
// glyph cache would hold a mask per glyph of that size.
constexpr double kMaxCachedGlyphPixelsPerEm = 256.0;

struct Request {
    const UINT16* text;
    std::size_t count;
    const GpFont& font;
    const PointF* positions;
    INT flags;
    Affine glyphMatrix; // per-glyph matrix, identity without one
};

// The glyphs of a request placed in Cairo device coordinates, pixel offset
// included: a glyph origin lands where a path point at the same world
// coordinates does, so text sits on the pixels of the fills around it.
struct Layout {
    std::vector<cairo_glyph_t> glyphs;
    Affine fontMatrix; // one em → glyph-local world units (synthetic slant included)
    Affine linear;     // glyph-local world units → device, without translation
    Affine emToDevice; // fontMatrix · linear
    detail::TextRasterMode mode;
    // Origins on whole pixels and glyphs upright and unsheared, at a size the
    // glyph cache serves: Cairo can show the glyphs from its cache, which puts
    // them exactly where the outlines would go.
    bool cacheable = false;
    // The outlines are taken under linear / outlineScale, a power of two
    // (1 up to kMaxDevicePixelsPerEm).
    double outlineScale = 1.0;
    // Each outline taken about its own origin, scaled by outlineScale and
    // placed in double precision: huge glyphs, or origins beyond Cairo's.
    bool placedInDouble = false;

    Affine fetchLinear() const {
        const double k = 1.0 / outlineScale;
        return {linear.m11 * k, linear.m12 * k, linear.m21 * k, linear.m22 * k, 0.0, 0.0};
    }
};

// The whole Cairo pixel boundary nearest to a device coordinate; halfway
// goes up and left, as an aliased fill's edge does (a pixel is covered when
// its centre lies on or after a leading edge), so that hinted text on whole
// GDI+ pixels keeps the rows and columns of the fills drawn there. Fills
// reach the rasteriser in 256ths of a pixel: a coordinate within half of
// one of halfway counts as halfway, so that the rounding errors of the
// matrices in between do not move text by a whole pixel.
double snappedToPixel(double v) {
    return std::ceil(v - 0.5 - 1.0 / 512.0);
}

// Fills layout; Ok with no glyphs when nothing is to be drawn, a failure
// status when the font cannot be drawn.
Status layOut(const Request& r, const GpGraphics& graphics, Layout& layout) {
    const Affine toCairo = graphics.worldToCairo();
    layout.linear = linearPart(r.glyphMatrix) * linearPart(toCairo);
    const double em = emInWorldUnits(r.font, graphics);
    layout.fontMatrix =
        Affine{em, 0.0, r.font.face.slant ? -detail::kSyntheticSlant * em : 0.0, em, 0.0, 0.0};
    layout.emToDevice = layout.fontMatrix * layout.linear;
    const Affine& emToDevice = layout.emToDevice;
    const double scale = largestScale(emToDevice);
    if (!emToDevice.isFinite() || !emToDevice.isInvertible() || !std::isfinite(scale) ||
        scale < kMinDevicePixelsPerEm) {
        return Ok;
    }
    if (scale > kMaxDevicePixelsPerEm) {
        layout.outlineScale = std::exp2(std::ceil(std::log2(scale / kMaxDevicePixelsPerEm)));
        layout.placedInDouble = true;
    }
    layout.mode = detail::textRasterMode(graphics.state.textHint);
    std::vector<unsigned long> glyphs;
    if (!r.font.drawnFace().glyphs().map(r.text, r.count,
                                         (r.flags & DriverStringOptionsCmapLookup) != 0, glyphs)) {
        return GenericError;
    }
    detail::GlyphOutlines outlines(r.font.cairoFace(), layout.fontMatrix.toCairo(),
                                   layout.fetchLinear().toCairo(), layout.mode);
    if (!outlines.ok()) {
        return GenericError;
    }
    std::vector<double> advances;
    const bool realized = (r.flags & DriverStringOptionsRealizedAdvance) != 0;
    if (realized && !outlines.advancesOf(glyphs, advances)) {
        return GenericError;
    }
    // A glyph whose origin lies further from the surface than any glyph of
    // the face reaches cannot show; every other one is kept.
    double reachEms = outlines.reachInEms();
    if (!(reachEms > 0.0)) {
        reachEms = kDefaultGlyphReachEms;
    }
    const double reach = scale * reachEms * std::sqrt(2.0) + 2.0;
    const double x0 = -reach, y0 = -reach;
    const double x1 = graphics.width() + reach, y1 = graphics.height() + reach;
    // Snapping origins to pixels only helps hinted glyphs on the pixel grid.
    const bool snap = layout.mode.gridFit && layout.linear.m12 == 0.0 && layout.linear.m21 == 0.0;
    layout.cacheable = snap && largestScale(emToDevice) <= kMaxCachedGlyphPixelsPerEm;
    const Affine glyphLinear = linearPart(r.glyphMatrix);
    layout.glyphs.reserve(r.count);
    // World origin of the current glyph (double: advances accumulate).
    double ox = static_cast<double>(r.positions[0].X);
    double oy = static_cast<double>(r.positions[0].Y);
    for (std::size_t i = 0; i < r.count; ++i) {
        if (realized && i > 0) {
            double dx = advances[i - 1] * em, dy = 0.0;
            glyphLinear.apply(dx, dy);
            ox += dx;
            oy += dy;
        } else if (!realized) {
            ox = static_cast<double>(r.positions[i].X);
            oy = static_cast<double>(r.positions[i].Y);
        }
        double x = ox + r.glyphMatrix.dx;
        double y = oy + r.glyphMatrix.dy;
        toCairo.apply(x, y);
        if (!(x >= x0 && x <= x1 && y >= y0 && y <= y1)) {
            continue; // off the surface, or not finite
        }
        if (std::fabs(x) > kMaxCairoOrigin || std::fabs(y) > kMaxCairoOrigin) {
            layout.placedInDouble = true;
        }
        if (snap) {
            x = snappedToPixel(x);
            y = snappedToPixel(y);
        }
        layout.glyphs.push_back({glyphs[i], x, y});
    }
    return Ok;
}

// The outlines of the laid-out glyphs in Cairo device coordinates, in
// double precision; false on a Cairo failure.
bool outlinesOf(const Layout& layout, const GpFont& font, detail::DeviceOutline& out) {
    detail::GlyphOutlines outlines(font.cairoFace(), layout.fontMatrix.toCairo(),
                                   layout.fetchLinear().toCairo(), layout.mode);
    if (!layout.placedInDouble) {
        for (const cairo_glyph_t& g : layout.glyphs) {
            outlines.add(g.index, g.x, g.y);
        }
        const detail::CairoPathPtr path = outlines.takePath();
        if (path == nullptr) {
            return false;
        }
        out = detail::DeviceOutline::of(*path);
        return true;
    }
    const double k = layout.outlineScale;
    for (const cairo_glyph_t& g : layout.glyphs) {
        outlines.add(g.index, 0.0, 0.0);
        const detail::CairoPathPtr path = outlines.takePath();
        if (path == nullptr) {
            return false;
        }
        const detail::DeviceOutline one = detail::DeviceOutline::of(*path);
        for (const detail::DevicePoint& p : one.points) {
            out.points.push_back({p.x * k + g.x, p.y * k + g.y});
        }
        out.types.insert(out.types.end(), one.types.begin(), one.types.end());
    }
    return true;
}

// Shows the glyphs on cr, whose source is set: the same hinted outlines as
// outlinesOf, rasterised once per glyph and size.
void showCachedGlyphs(cairo_t* cr, const Layout& layout, cairo_scaled_font_t* scaled) {
    // Device space is user space.
    cairo_identity_matrix(cr);
    cairo_set_scaled_font(cr, scaled);
    cairo_show_glyphs(cr, layout.glyphs.data(), static_cast<int>(layout.glyphs.size()));
}

} // namespace

extern "C" {

Status WINGDIPAPI GdipDrawDriverString(GpGraphics* graphics, GDIPCONST UINT16* text, INT length,
                                       GDIPCONST GpFont* font, GDIPCONST GpBrush* brush,
                                       GDIPCONST PointF* positions, INT flags,
                                       GDIPCONST GpMatrix* matrix) {
    return apiCall([&] {
        const auto* impl = dynamic_cast<const detail::BrushImpl*>(brush);
        if (graphics == nullptr || text == nullptr || font == nullptr || impl == nullptr ||
            positions == nullptr || length < -1 || (flags & ~kKnownFlags) != 0) {
            return InvalidParameter;
        }
        std::size_t count = 0;
        if (length == -1) {
            while (text[count] != 0) {
                ++count;
            }
        } else {
            count = static_cast<std::size_t>(length);
        }
        const Affine glyphMatrix = matrix != nullptr ? matrix->m : Affine{};
        if (!glyphMatrix.isFinite()) {
            return InvalidParameter;
        }
        const bool realized = (flags & DriverStringOptionsRealizedAdvance) != 0;
        const std::size_t positionCount = realized ? (count > 0 ? 1 : 0) : count;
        for (std::size_t i = 0; i < positionCount; ++i) {
            if (!detail::allFinite(positions[i].X, positions[i].Y)) {
                return InvalidParameter;
            }
        }
        if (graphics->target().isLocked()) {
            return WrongState;
        }
        if (count == 0 || !glyphMatrix.isInvertible()) {
            return Ok;
        }

        Layout layout;
        const Request request{text, count, *font, positions, flags, glyphMatrix};
        if (const Status s = layOut(request, *graphics, layout); s != Ok) {
            return s;
        }
        if (layout.glyphs.empty()) {
            return Ok;
        }
        detail::DeviceOutline outlines;
        detail::ScaledFontPtr scaled;
        if (layout.cacheable) {
            scaled = font->drawnFace().scaledFont(layout.emToDevice.toCairo(), layout.mode);
            if (scaled == nullptr) {
                return GenericError;
            }
        } else {
            if (!outlinesOf(layout, *font, outlines)) {
                return GenericError;
            }
        }
        detail::DrawScope scope(*graphics);
        if (!scope.ready()) {
            return Ok;
        }
        cairo_t* cr = scope.cr();
        // Brush sources are expressed in world space (see BrushImpl::applySource):
        // the source is set under the world matrix, which Cairo then keeps with it.
        const cairo_matrix_t toCairo = graphics->worldToCairo().toCairo();
        cairo_set_matrix(cr, &toCairo);
        const detail::SourceContext context = detail::sourceContext(*graphics);
        if (layout.cacheable) {
            impl->paint(cr, context,
                        [&](cairo_t* c) { showCachedGlyphs(c, layout, scaled.get()); });
            return Ok;
        }
        // The outlines are the current path while the brush is applied, so that
        // a brush rendered for the pixels a fill reaches renders only these;
        // beyond the rasteriser's range they are rewritten like every fill.
        cairo_identity_matrix(cr);
        detail::appendFillOutline(cr, outlines, graphics->width(), graphics->height(),
                                  [&](cairo_t* c) { outlines.appendTo(c); });
        cairo_set_matrix(cr, &toCairo);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        // The brush's own edges keep the Graphics' smoothing; the glyphs take
        // the text's.
        impl->paint(cr, context, [&](cairo_t* c) {
            cairo_set_antialias(c, layout.mode.antialias);
            cairo_fill(c);
        });
        return Ok;
    });
}

} // extern "C"

} // namespace Gdiplus
