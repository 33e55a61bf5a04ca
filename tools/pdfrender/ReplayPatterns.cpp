// Tiling patterns: the cell is drawn once into a pattern context at about
// device resolution and repeated by a pattern brush over the clip.
#include "ReplayOutputDev.h"

#include "Drawing/DrawingProperty.h"
#include "Drawing/PatternBrush.h"

#include "Gfx.h"
#include "GfxState.h"
#include "PDFDoc.h"

#include <algorithm>
#include <cmath>

namespace PdfRender {

namespace {

constexpr double kMaxTilePixels = 4096.0 * 4096.0;

} // namespace

bool ReplayOutputDev::tilingPatternFill(GfxState* state, Gfx* gfx, Catalog*, GfxTilingPattern* tPat,
                                        const double* mat, int, int, int, int, double xStep,
                                        double yStep) {
    if (targets.empty() || muted > 0 || maskedPatternFill) {
        return true;
    }
    if (!(xStep > 0.0) || !(yStep > 0.0) || !std::isfinite(xStep) || !std::isfinite(yStep)) {
        return true;
    }
    if (!beginPaint(state)) {
        return true;
    }
    const double* bbox = tPat->getBBox();
    const Affine patternToUser = Affine::fromArray(mat);
    const Affine patternToDevice = Affine::then(patternToUser, userToDevice(state));
    if (!patternToDevice.isFinite()) {
        return true;
    }
    // One tile pixel is about one device pixel along each pattern axis, and
    // the tile holds a whole number of pixels so that its period is exact.
    double tileW = std::max(1.0, std::round(xStep * patternToDevice.scaleX()));
    double tileH = std::max(1.0, std::round(yStep * patternToDevice.scaleY()));
    if (tileW * tileH > kMaxTilePixels) {
        const double shrink = std::sqrt(kMaxTilePixels / (tileW * tileH));
        tileW = std::max(1.0, std::floor(tileW * shrink));
        tileH = std::max(1.0, std::floor(tileH * shrink));
        stats.count(Approximation::PatternTooLarge);
    }
    if (state->getFillOpacity() * groupOpacity() < 1.0) {
        stats.count(Approximation::PatternOpacity);
    }
    const double kx = tileW / xStep;
    const double ky = tileH / yStep;
    // Tile pixel (u, v) shows pattern point (bbox x0 + u / kx, bbox y0 + v / ky).
    const Affine tileToPattern =
        Affine::then(Affine::scale(1.0 / kx, 1.0 / ky), Affine::translate(bbox[0], bbox[1]));
    const Affine tileToSurface =
        Affine::then(Affine::then(tileToPattern, patternToUser), userToSurface(state));
    const std::optional<Affine> surfaceToTile = tileToSurface.inverse();
    if (!surfaceToTile) {
        return true;
    }

    Core::SmartPtr<Drawing::IOutputContext> tile = target().context->createPatternOutputContext(
        static_cast<float>(tileW), static_cast<float>(tileH));
    tile->setProperty(Drawing::DrawingProperty{Drawing::DrawingProperty::AntiAliasing,
                                               Drawing::DrawingProperty::AntiAliasingOn});

    std::optional<GfxRGB> uncolored;
    if (tPat->getPaintType() == 2) {
        GfxRGB rgb;
        state->getFillRGB(&rgb);
        uncolored = rgb;
    }
    // The content runs in a Gfx of its own; its device space is whatever
    // its initial CTM makes of pattern space. Content reaching past the cell
    // is drawn again one step back, so that the tile wraps it.
    const double cellW = bbox[2] - bbox[0];
    const double cellH = bbox[3] - bbox[1];
    const int copiesX = std::clamp(static_cast<int>(std::ceil(cellW / xStep - 1e-9)), 1, 3);
    const int copiesY = std::clamp(static_cast<int>(std::ceil(cellH / yStep - 1e-9)), 1, 3);
    PDFRectangle box(bbox[0], bbox[1], bbox[2], bbox[3]);
    for (int cy = 0; cy < copiesY; ++cy) {
        for (int cx = 0; cx < copiesX; ++cx) {
            Gfx cell(doc, this, tPat->getResDict(), &box, nullptr, nullptr, nullptr, gfx);
            const std::optional<Affine> cellDeviceToPattern =
                Affine::fromArray(cell.getState()->getCTM()).inverse();
            if (!cellDeviceToPattern) {
                continue;
            }
            // No half-pixel shift here (unlike the page, see startPage): the
            // pattern brush samples the tile by pixel centres, and the
            // comparison with Poppler's cairo output is best this way.
            const Affine patternToTile =
                Affine::then(Affine::translate(-bbox[0] - cx * xStep, -bbox[1] - cy * yStep),
                             Affine::scale(kx, ky));
            pushTarget(tile, Affine::then(*cellDeviceToPattern, patternToTile), 1.0, 1.0, tileW,
                       tileH);
            target().uncolored = uncolored;
            target().tile = true;
            cell.display(tPat->getContentStream());
            popTarget();
        }
    }

    // Fill the clip's bounds, expressed in tile space, with the tile.
    double bx0 = 0.0, by0 = 0.0, bx1 = 0.0, by1 = 0.0;
    state->getClipBBox(&bx0, &by0, &bx1, &by1);
    const Box clipSurface = Box::transformed(Box{bx0, by0, bx1, by1}, target().base);
    const Box inTile = Box::transformed(clipSurface, *surfaceToTile);
    if (inTile.isEmpty() || !std::isfinite(inTile.width()) || !std::isfinite(inTile.height())) {
        return true;
    }
    Drawing::IOutputContext& context = *target().context;
    context.setTransform(tileToSurface.toModel());
    context.setStroke(nullptr);
    context.setFill(Core::makeSmart<Drawing::PatternBrush>(tile, 0.0f, 0.0f));
    context.drawRectangle(static_cast<float>(inTile.x0), static_cast<float>(inTile.y0),
                          static_cast<float>(inTile.width()), static_cast<float>(inTile.height()),
                          0.0f, 0.0f);
    // The brush holds the tile; let it go with the next fill.
    context.setFill(nullptr);
    ++stats.patternTiles;
    return true;
}

} // namespace PdfRender
