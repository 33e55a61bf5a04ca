// GdipDrawDriverString: glyphs at caller positions, filled like a path.
//
// The glyphs are laid out first, in Cairo device coordinates, on a scratch
// context; then the usual drawing bracket paints them with the brush as a
// mask, so clip, compositing mode and every brush type behave as for fills.
// Hinted upright text of ordinary sizes is shown from Cairo's glyph cache
// (a glyph is rasterised once per size, as every text renderer does); every
// other case fills the glyph outlines as one path.

#include "../Api.h"
#include "../GpBitmap.h"
#include "../GpBrush.h"
#include "../GpGraphics.h"
#include "../GpMatrix.h"
#include "GlyphOutlines.h"
#include "GpFont.h"
#include "TextRasterMode.h"
#include "platform/GdiplusFont.h"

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

// Beyond these, FreeType's pixel sizes overflow; no surface is that large
// anyway (Cairo surfaces stop at 32767 pixels).
constexpr double kMaxDevicePixelsPerEm = 32768.0;
// Below a 64th of a pixel per em nothing can show.
constexpr double kMinDevicePixelsPerEm = 1.0 / 64.0;
// Glyph origins further out than this cannot reach a surface with such ems,
// and Cairo's fixed-point path coordinates would wrap.
constexpr double kMaxDeviceOrigin = 4194304.0;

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
    if (!emToDevice.isFinite() || !emToDevice.isInvertible() ||
        largestScale(emToDevice) > kMaxDevicePixelsPerEm ||
        largestScale(emToDevice) < kMinDevicePixelsPerEm) {
        return Ok;
    }
    layout.mode = detail::textRasterMode(graphics.state.textHint);
    std::vector<unsigned long> glyphs;
    if (!r.font.drawnFace().glyphs().map(r.text, r.count,
                                         (r.flags & DriverStringOptionsCmapLookup) != 0, glyphs)) {
        return GenericError;
    }
    std::vector<double> advances;
    const bool realized = (r.flags & DriverStringOptionsRealizedAdvance) != 0;
    if (realized) {
        detail::GlyphOutlines outlines(r.font.cairoFace(), layout.fontMatrix.toCairo(),
                                       layout.linear.toCairo(), layout.mode);
        if (!outlines.ok() || !outlines.advancesOf(glyphs, advances)) {
            return GenericError;
        }
    }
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
        if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > kMaxDeviceOrigin ||
            std::fabs(y) > kMaxDeviceOrigin) {
            continue;
        }
        if (snap) {
            x = snappedToPixel(x);
            y = snappedToPixel(y);
        }
        layout.glyphs.push_back({glyphs[i], x, y});
    }
    return Ok;
}

// The outlines of the laid-out glyphs in Cairo device coordinates; NULL on a
// Cairo failure.
detail::CairoPathPtr outlinesOf(const Layout& layout, const GpFont& font) {
    detail::GlyphOutlines outlines(font.cairoFace(), layout.fontMatrix.toCairo(),
                                   layout.linear.toCairo(), layout.mode);
    for (const cairo_glyph_t& g : layout.glyphs) {
        outlines.add(g.index, g.x, g.y);
    }
    return outlines.takePath();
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
        detail::CairoPathPtr outlines;
        detail::ScaledFontPtr scaled;
        if (layout.cacheable) {
            scaled = font->drawnFace().scaledFont(layout.emToDevice.toCairo(), layout.mode);
            if (scaled == nullptr) {
                return GenericError;
            }
        } else {
            outlines = outlinesOf(layout, *font);
            if (outlines == nullptr) {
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
        // a brush rendered for the pixels a fill reaches renders only these.
        cairo_identity_matrix(cr);
        cairo_append_path(cr, outlines.get());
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
