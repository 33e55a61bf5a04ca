#pragma once

#include "Affine.h"

namespace PdfRender {

// Where a glyph lands and how it can be drawn, so that text matches Poppler's
// Cairo output: Cairo shows every glyph from its glyph cache, the glyph
// rasterised with its origin on a pixel corner and then placed at the nearest
// whole device pixel. Text drawn at the exact origin differs from it by up to
// half a pixel per glyph, which on a page of text costs more than any other
// difference.

// How the output context paints a glyph origin given in surface units.
enum class GlyphOriginConvention {
    // Like every path: the point lands half a pixel further right and down
    // than its device coordinate, since the platform puts pixel centres on
    // whole coordinates (both text routes, and outlines the replay draws).
    LikePaths,
    // The device coordinate itself is where the origin lands, on a pixel
    // corner (a context that placed glyphs apart from its paths).
    PixelCorner,
};

// The surface point to give the context for a glyph whose exact origin is
// (x, y) in surface units, so that it lands on the whole device pixel Cairo
// would choose. pixelsX and pixelsY are device pixels per surface unit; the
// surface is taken to put pixel centres at whole device coordinates (the
// replay's half-pixel shift of every target drawn on the page grid).
void snapGlyphOrigin(double& x, double& y, double pixelsX, double pixelsY,
                     GlyphOriginConvention convention);

// True when linear (glyph space to surface, y down, em already divided out)
// is a rotation by a whole number of quarter turns, the only glyph matrices
// that the FreeType route of the output context draws as they are: it sets
// glyphs at one size and in one of four directions.
bool isQuarterTurn(const Affine& linear);

} // namespace PdfRender
