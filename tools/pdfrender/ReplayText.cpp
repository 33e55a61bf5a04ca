// Text: one drawText call per glyph, at the glyph's own origin, so that the
// positions are the document's and not the font library's layout.
#include "CodeToGlyph.h"
#include "GlyphPlacement.h"
#include "ReplayOutputDev.h"
#include "TextRoute.h"

#include "Core/Exception.h"
#include "Fonts/CodePoints.h"

#include "GfxFont.h"
#include "GfxState.h"

#include <cmath>
#include <string>

namespace PdfRender {

namespace {

// The glyph's Unicode text as UTF-16.
std::u16string toUtf16(const Unicode* u, int uLen) {
    std::u16string text;
    for (int i = 0; i < uLen; ++i) {
        const Unicode c = u[i];
        if (c < 0x10000) {
            if (c >= 0xD800 && c < 0xE000) {
                continue; // a lone surrogate is no character
            }
            text += static_cast<char16_t>(c);
        } else if (c <= 0x10FFFF) {
            const Unicode v = c - 0x10000;
            text += static_cast<char16_t>(0xD800 + (v >> 10));
            text += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        }
    }
    return text;
}

// True when the font library, drawing text in program, shows glyph: the text
// is one character and the program's lookup of it gives that glyph.
bool textFindsGlyph(const Drawing::FontProgram& program, const std::u16string& text,
                    unsigned int glyph) {
    const int length = static_cast<int>(text.size());
    if (length == 0) {
        return false;
    }
    const Drawing::CodePointAt character = Drawing::codePointAt(text.data(), length, 0);
    return character.units == length && program.getGlyphIndex(character.codePoint) == glyph;
}

bool isBlank(const std::u16string& text) {
    for (const char16_t c : text) {
        if (c != u' ' && c != u'\u00A0' && c != u'\t') {
            return false;
        }
    }
    return true;
}

} // namespace

void ReplayOutputDev::drawChar(GfxState* state, double x, double y, double, double, double originX,
                               double originY, CharCode code, int, const Unicode* u, int uLen) {
    const int render = state->getRender();
    if (render >= 4 && muted == 0) {
        stats.count(Approximation::TextClip);
    }
    if ((render & 3) == 3) {
        return; // invisible text
    }
    if (!beginPaint(state)) {
        return;
    }
    const std::shared_ptr<GfxFont>& font = state->getFont();
    if (!font) {
        return;
    }
    const std::u16string text = toUtf16(u, uLen);
    Target& t = target();
    // A font without a program of the document's is drawn by its text; an
    // embedded one by the glyph its code selects, whatever its text says.
    std::optional<FontFace> face;
    Ref program;
    if (!text.empty() || font->getEmbeddedFontID(&program)) {
        face = fonts.faceFor(*font, t.context->getResourceManager());
    }
    const bool mapped = face && face->glyphs;
    const unsigned int glyph = mapped ? face->glyphs->glyphFor(code) : 0u;
    if (!mapped) {
        if (text.empty()) {
            stats.count(Approximation::MissingGlyph);
            return;
        }
        if (isBlank(text)) {
            return;
        }
    }
    if (!face) {
        stats.count(Approximation::MissingGlyph);
        return;
    }
    if ((render & 3) != 0) {
        stats.count(Approximation::StrokedText);
    }

    // Glyph space (one unit per em, y up) to user space, then to the surface.
    const double* tm = state->getTextMat();
    const double size = state->getFontSize();
    const double hs = state->getHorizScaling();
    const Affine glyphToUser{
        tm[0] * size * hs, tm[1] * size * hs, tm[2] * size, tm[3] * size, 0.0, 0.0};
    const Affine toSurface = userToSurface(state);
    const Affine linear = Affine::then(glyphToUser, toSurface);
    double px = 0.0;
    double py = 0.0;
    toSurface.apply(x - originX, y - originY, px, py);
    const double em = std::sqrt(std::fabs(linear.determinant()));
    if (!std::isfinite(em) || em < 1e-3 || em > 1e5 || !std::isfinite(px) || !std::isfinite(py)) {
        return;
    }
    // The context draws text y down at an em size of `em` surface units:
    // undo the em scale and the y flip, keep rotation and shear.
    const Affine unit{linear.a / em, linear.b / em, -linear.c / em, -linear.d / em, 0.0, 0.0};
    const TextRoute route = face->route;
    // Driver strings take any matrix; the FreeType route sets glyphs upright
    // or turned by quarter turns at one size, so that stretched, slanted,
    // mirrored or obliquely turned text is filled as outlines instead. So is
    // a glyph that the font library's lookup of the text would not find.
    const bool byIndex = mapped && !textFindsGlyph(*face->program, text, glyph);
    const bool asOutlines = byIndex || (route == TextRoute::FreeType && !isQuarterTurn(unit));
    // Both routes place a glyph origin as they place a path point.
    snapGlyphOrigin(px, py, t.pixelsX, t.pixelsY, GlyphOriginConvention::LikePaths);

    const bool outlined = (render & 3) == 1;
    const GfxRGB rgb = outlined ? strokeColor(state) : fillColor(state);
    const double opacity = outlined ? state->getStrokeOpacity() : state->getFillOpacity();

    Drawing::IOutputContext& context = *t.context;
    context.setFill(solidBrush(rgb, opacity));
    const Affine emToSurface{linear.a, linear.b, linear.c, linear.d, px, py};
    if (byIndex) {
        context.setStroke(nullptr);
        drawGlyphOutline(context, *face->program, glyph, 0.0, emToSurface);
        return;
    }
    if (asOutlines) {
        context.setStroke(nullptr);
        drawGlyphOutlines(context, *face->program, text, emToSurface);
        return;
    }
    context.setTransform(Affine{unit.a, unit.b, unit.c, unit.d, px, py}.toModel());
    context.setFont(fonts.modelFont(*face, static_cast<float>(em)));
    try {
        context.drawText(Core::String(text), 0, 0.0f, 0.0f, 0.0f, false);
    } catch (const Core::Exception&) {
        stats.count(Approximation::MissingGlyph);
    }
}

void ReplayOutputDev::drawGlyphOutlines(Drawing::IOutputContext& context,
                                        const Drawing::FontProgram& program,
                                        const std::u16string& text, const Affine& emToSurface) {
    const Drawing::FontMetrics metrics = program.getMetrics();
    if (metrics.unitsPerEm <= 0) {
        stats.count(Approximation::MissingGlyph);
        return;
    }
    // The pen positions of the characters in design units, as drawText lays
    // them out (a character may stand for several, "fi" for a ligature).
    Core::Vector<Drawing::PointF> positions;
    const Core::String run(text);
    program.computeGlyphsPositions(run, Drawing::PointF(0.0f, 0.0f),
                                   static_cast<float>(metrics.unitsPerEm), positions, 0.0f);
    const int length = static_cast<int>(text.size());
    if (static_cast<int>(positions.size()) < length) {
        stats.count(Approximation::MissingGlyph);
        return;
    }
    for (int i = 0; i < length;) {
        const Drawing::CodePointAt character = Drawing::codePointAt(text.data(), length, i);
        const double penX = static_cast<double>(positions[i].x);
        i += character.units;
        if (!drawGlyphOutline(context, program, program.getGlyphIndex(character.codePoint), penX,
                              emToSurface)) {
            return;
        }
    }
}

bool ReplayOutputDev::drawGlyphOutline(Drawing::IOutputContext& context,
                                       const Drawing::FontProgram& program, unsigned int glyph,
                                       double penX, const Affine& emToSurface) {
    const Drawing::FontMetrics metrics = program.getMetrics();
    if (metrics.unitsPerEm <= 0) {
        stats.count(Approximation::MissingGlyph);
        return false;
    }
    const double perUnit = 1.0 / metrics.unitsPerEm;
    const std::optional<Core::SmartPtr<Drawing::Path>> outline = fonts.glyphOutline(program, glyph);
    if (!outline) {
        stats.count(Approximation::MissingGlyph);
        return true;
    }
    if (outline->isNull()) {
        return true; // a blank glyph, or an outline out of all proportion
    }
    const Affine designToSurface =
        Affine::then(Affine{perUnit, 0.0, 0.0, perUnit, penX * perUnit, 0.0}, emToSurface);
    if (!designToSurface.isFinite()) {
        return false;
    }
    context.setTransform(designToSurface.toModel());
    context.drawPath(*outline);
    ++stats.outlinedGlyphs;
    return true;
}

bool ReplayOutputDev::beginType3Char(GfxState*, double, double, double, double, CharCode,
                                     const Unicode*, int) {
    // False: Poppler runs the glyph's own content stream, whose paths arrive
    // as ordinary fills.
    return false;
}

void ReplayOutputDev::endType3Char(GfxState*) {}

void ReplayOutputDev::endTextObject(GfxState*) {}

} // namespace PdfRender
