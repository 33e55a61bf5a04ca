/*
 * Turns Poppler's page, state, path and clip callbacks into calls on a drawing context. Work goes
 * to the top of a stack of targets, with the page's own context at the bottom and rasters for
 * blending, meshes or soft masks above it. A paint call first settles the element still pending,
 * then sends the clip if it changed, and after that sets matrix, brush or pen and draws. Saves and
 * restores must pair up, because the depth of the saved levels decides when a mesh or a soft mask
 * ends. finishPage closes what startPage opened.
 */
#include "ReplayOutputDev.h"

#include "MeshPixelCover.h"
#include "NonZeroFill.h"
#include "PagePixels.h"
#include "PathConversion.h"
#include "StrokeAdjust.h"
#include "StrokeOutline.h"

#include "Core/Exception.h"
#include "Drawing/Color.h"
#include "Drawing/DrawingProperty.h"
#include "Drawing/Stroke.h"

#include "GfxState.h"
#include "PDFDoc.h"

#include <algorithm>
#include <cmath>

namespace PdfRender {

ReplayOutputDev::ReplayOutputDev(PDFDoc* d, Core::SmartPtr<Drawing::IOutputContext> context,
                                 const ReplaySettings& s, ReplayStats& st)
    : doc(d), pageContext(std::move(context)), settings(s), stats(st),
      fonts(d->getXRef(), st,
            d->getFileName() != nullptr ? d->getFileName()->toStr() : std::string()) {}

ReplayOutputDev::~ReplayOutputDev() = default;

// Width and height are in surface units and become the new target's outermost clip. Targets are
// held by pointer, so a reference to one stays valid when the vector grows, though not when that
// target is popped.
void ReplayOutputDev::pushTarget(Core::SmartPtr<Drawing::IOutputContext> context,
                                 const Affine& base, double pixelsX, double pixelsY, double width,
                                 double height) {
    auto t = std::make_unique<Target>();
    t->context = std::move(context);
    t->base = base;
    t->pixelsX = pixelsX;
    t->pixelsY = pixelsY;
    t->clip.reset(width, height, pixelsX, pixelsY);
    targets.push_back(std::move(t));
}

// The bottom target survives, so target() keeps working between startPage and finishPage;
// finishPage removes it by clearing the vector.
void ReplayOutputDev::popTarget() {
    if (targets.size() > 1) {
        targets.pop_back();
    }
    currentState = nullptr;
}

// State left by the previous page is dropped before anything is drawn. The order matters: the
// context's page is begun before a target refers to it, and noteLineWidth comes last because it
// needs a target to compute its matrix.
void ReplayOutputDev::startPage(int pageNum, GfxState* state, XRef*) {
    targets.clear();
    groups.clear();
    forms.clear();
    forgetFragments();
    muted = 0;
    currentState = state;
    opacityFactor = 1.0;
    maskedPatternFill = false;
    softMasks.clear();
    lastGroup = Group{};
    const double width = state->getPageWidth();
    const double height = state->getPageHeight();
    startContextPage(width, height);
    pageStarted = true;
    // The platform puts pixel centres on whole coordinates, as GDI+ does;
    // PDF (and Poppler's other devices) put pixel edges there. Half a pixel
    // back makes both cover the same pixels.
    const Affine halfPixelBack =
        Affine::translate(-0.5 / settings.pixelsPerUnitX, -0.5 / settings.pixelsPerUnitY);
    // The shift is in surface units: at 2 pixels per unit it is -0.25 units, which is half a
    // device pixel. The clip takes the unrounded page size, even when the context's page was
    // rounded up to whole pixels.
    pushTarget(pageContext, halfPixelBack, settings.pixelsPerUnitX, settings.pixelsPerUnitY, width,
               height);
    // Kept on the target so that restoreState can put this value back after a mesh was painted
    // without anti-aliasing.
    target().antialias = settings.antialias;
    startBlendPage(pageNum, width, height);
    noteLineWidth(state);
}

void ReplayOutputDev::startContextPage(double width, double height) {
    if (settings.wholePixelPages) {
        width = wholePixelSide(width, settings.pixelsPerUnitX);
        height = wholePixelSide(height, settings.pixelsPerUnitY);
    } else {
        // A page that is resampled still needs a pixel to resample from.
        if (width * settings.pixelsPerUnitX < 1.0) {
            // Each side is tested by itself: at 1 pixel per unit, a page 0.4 by 300 has its width
            // enlarged while its height stays 300.
            width = wholePixelSide(width, settings.pixelsPerUnitX);
        }
        if (height * settings.pixelsPerUnitY < 1.0) {
            height = wholePixelSide(height, settings.pixelsPerUnitY);
        }
    }
    pageContext->startPage(Drawing::SizeF(static_cast<float>(width), static_cast<float>(height)));
}

// The context's page stays open here; finishPage composites what is pending and then ends it.
void ReplayOutputDev::endPage() {}

void ReplayOutputDev::finishPage(double widthUnits, double heightUnits) {
    if (!pageStarted) {
        startContextPage(widthUnits, heightUnits);
    }
    pageStarted = false;
    // Null is passed because Poppler's state may no longer exist, so no opacities are written back
    // into it.
    settleElement(nullptr);
    while (!softMasks.empty()) {
        finishSoftMask();
    }
    if (blendPage && targets.size() >= 2) {
        // The page was drawn into a raster for its blend modes.
        while (targets.size() > 2) {
            popTarget();
        }
        // This copy of the pointer keeps the raster alive once popTarget destroys the target that
        // drew into it. The pop has to come before syncClip, which works on the target then on
        // top, here the page itself.
        const std::shared_ptr<OffscreenRaster> page = target().raster;
        popTarget();
        if (page && syncClip()) {
            std::vector<std::uint8_t> pixels = page->premultiplied();
            drawDevicePixels(pixels, page->box());
        }
    }
    blendPage = false;
    targets.clear();
    pageContext->endPage();
}

void ReplayOutputDev::saveState(GfxState* state) {
    // A pending element is a target of its own. Settling it first makes the save land on the
    // target beneath, where the matching restore will look for it.
    settleElement(state);
    currentState = state;
    if (targets.empty()) {
        return;
    }
    target().clip.save();
    // Pushed together with the clip's save, so that levels.size() is the target's save depth.
    target().levels.push_back({state->getFillOpacity(), state->getStrokeOpacity(),
                               static_cast<int>(state->getBlendMode())});
}

void ReplayOutputDev::restoreState(GfxState* state) {
    settleElement(state);
    currentState = state;
    if (targets.empty()) {
        return;
    }
    // The state a soft mask was set in ends: its content is composited
    // first, then the restore applies to the target beneath.
    while (!softMasks.empty() && softMasks.back().targetDepth == targets.size() &&
           target().levels.size() <= softMasks.back().level) {
        // The depth is compared before this restore pops its level. With a mask set at depth 2 and
        // one more save inside, the first restore sees 3 and leaves the mask alone; the next sees
        // 2 and ends it.
        finishSoftMask();
    }
    // The state a mesh shading was drawn in ends: its raster goes onto the
    // target beneath, which then restores as well.
    if (target().meshRaster && target().levels.size() <= target().meshLevel) {
        finishMeshRaster();
    }
    // Fetched only now, since ending a soft mask or a mesh raster changes which target is on top.
    Target& t = target();
    t.clip.restore();
    if (!t.levels.empty()) {
        t.levels.pop_back();
    }
    // Here the level is already popped, hence the strict comparison. A mesh begun at depth 3
    // outlives a nested save and restore (4 back to 3) and ends when the depth falls to 2.
    if (t.meshLevel != 0 && t.levels.size() < t.meshLevel) {
        t.meshLevel = 0;
        t.context->setProperty(
            Drawing::DrawingProperty{Drawing::DrawingProperty::AntiAliasing, t.antialias});
    }
}

// Axial (2) and radial (3) shadings go to their own callbacks. For other types the answer is
// false, and Poppler then paints the shading in pieces that arrive through the fill calls and are
// caught by fillMeshPiece. The meshLevel test keeps a mesh already under way from being counted or
// set up again.
bool ReplayOutputDev::useShadedFills(int type) {
    if (type == 2 || type == 3) {
        return true;
    }
    settleElement(currentState);
    if (muted == 0 && !targets.empty() && target().meshLevel == 0) {
        stats.count(Approximation::MeshShading);
        // Clipped by an outline, the mesh is drawn into a raster, so that
        // the outline's edge can be anti-aliased (ReplayClipCoverage.cpp).
        if (!maskedPatternFill && currentState != nullptr &&
            target().clip.outlinePaths().size() > 0 && beginMeshRaster(currentState)) {
            return false;
        }
        // Poppler fills the shading as many small polygons that share their
        // edges; anti-aliased, every shared edge would show. The fills end
        // with the restore of the state saved around the shading.
        Target& t = target();
        // At least 1, because 0 means that no mesh is being painted.
        t.meshLevel = std::max<std::size_t>(t.levels.size(), 1);
        t.context->setProperty(Drawing::DrawingProperty{Drawing::DrawingProperty::AntiAliasing,
                                                        Drawing::DrawingProperty::AntiAliasingOff});
    }
    return false;
}

// The CTM is applied first, giving Poppler's device space, then the target's base, giving its
// surface. The target must exist.
Affine ReplayOutputDev::userToSurface(GfxState* state) {
    return Affine::then(Affine::fromArray(state->getCTM()), target().base);
}

// Goes one step further, to pixels: at 2 pixels per unit, surface coordinate 10 becomes device
// coordinate 20.
Affine ReplayOutputDev::userToDevice(GfxState* state) {
    return Affine::then(userToSurface(state), surfaceToDevice());
}

void ReplayOutputDev::noteLineWidth(GfxState* state) {
    currentState = state;
    if (state == nullptr || targets.empty()) {
        return;
    }
    const Affine m = userToDevice(state);
    // Stored rather than worked out in stroke(), which reads the last decision. A matrix that is
    // not finite turns alignment off.
    alignThinStrokes = m.isFinite() && isThinStroke(m, state->getLineWidth());
}

// Must precede drawing on the context. The version number last sent is kept per target, so an
// unchanged clip is not sent again, and a new target does not rely on what another context was
// given.
bool ReplayOutputDev::syncClip() {
    if (targets.empty() || muted > 0 || maskedPatternFill) {
        return false;
    }
    Target& t = target();
    if (t.clip.isEmpty()) {
        return false;
    }
    if (t.clipSent != t.clip.version()) {
        t.context->setClip(t.clip.paths());
        t.clipSent = t.clip.version();
    }
    return true;
}

bool ReplayOutputDev::beginPaint(GfxState* state) {
    settleElement(state);
    currentState = state;
    if (!syncClip()) {
        return false;
    }
    // Overprint is only counted; the object is then painted as usual.
    if (state->getFillOverprint() || state->getStrokeOverprint()) {
        stats.count(Approximation::Overprint);
    }
    // May push a raster for this object, so callers must fetch target() after beginPaint, not
    // before.
    startElement(state);
    return true;
}

// An uncolored tile's single color wins over the state's color; strokeColor follows the same rule.
GfxRGB ReplayOutputDev::fillColor(GfxState* state) {
    if (target().uncolored) {
        return *target().uncolored;
    }
    GfxRGB rgb;
    state->getFillRGB(&rgb);
    return rgb;
}

GfxRGB ReplayOutputDev::strokeColor(GfxState* state) {
    if (target().uncolored) {
        return *target().uncolored;
    }
    GfxRGB rgb;
    state->getStrokeRGB(&rgb);
    return rgb;
}

Core::SmartPtr<Drawing::Brush> ReplayOutputDev::solidBrush(const GfxRGB& rgb, double opacity) {
    auto color =
        Core::makeSmart<Drawing::RGBColor>(colToByte(rgb.r), colToByte(rgb.g), colToByte(rgb.b));
    return Core::makeSmart<Drawing::SolidColorBrush>(
        color, static_cast<float>(std::clamp(opacity * groupOpacity(), 0.0, 1.0)));
}

// The path stays in user space and the context's matrix places it. A null path or a matrix that is
// not finite draws nothing.
void ReplayOutputDev::fillPath(GfxState* state, Core::SmartPtr<Drawing::Path> userPath) {
    if (userPath.isNull()) {
        return;
    }
    const Affine m = userToSurface(state);
    if (!m.isFinite()) {
        return;
    }
    Drawing::IOutputContext& context = *target().context;
    context.setTransform(m.toModel());
    context.setStroke(nullptr);
    context.setFill(solidBrush(fillColor(state), state->getFillOpacity()));
    context.drawPath(userPath);
}

bool ReplayOutputDev::fillMeshPiece(GfxState* state) {
    Target& t = target();
    if (t.meshLevel == 0) {
        return false;
    }
    // The cover is computed in device pixels and scaled back to surface units, which is why the
    // context's matrix is reset to identity below.
    const std::vector<Polygon> cover = meshPixelCover(state->getPath(), userToDevice(state));
    const Affine deviceToSurface = Affine::scale(1.0 / t.pixelsX, 1.0 / t.pixelsY);
    Core::SmartPtr<Drawing::Path> path = polygonsToModelPath(cover, deviceToSurface);
    if (!path.isNull() && path->getCommandCount() > 0) {
        t.context->setTransform(Drawing::Matrix());
        t.context->setStroke(nullptr);
        t.context->setFill(solidBrush(fillColor(state), state->getFillOpacity()));
        t.context->drawPath(path);
    }
    // True even when the cover was empty, so that the caller does not paint the piece again as an
    // ordinary path.
    return true;
}

// The order of the two tests matters: beginPaint may change the target whose meshLevel
// fillMeshPiece reads.
void ReplayOutputDev::fill(GfxState* state) {
    if (!beginPaint(state) || fillMeshPiece(state)) {
        return;
    }

    // The identity map leaves the resulting path in user space, as fillPath expects. The outline
    // may come back for filling by raster instead, and then its device polygons are used.
    const NonZeroOutline outline = nonZeroOutline(state->getPath(), userToDevice(state), Affine());
    stats.nonzeroWork += outline.work;
    if (outline.raster) {
        fillByRaster(state, outline.devicePolygons);
        return;
    }
    if (outline.rewritten) {
        ++stats.nonzeroConversions;
    }
    fillPath(state, outline.path);
}

void ReplayOutputDev::eoFill(GfxState* state) {
    if (!beginPaint(state) || fillMeshPiece(state)) {
        return;
    }
    // Even-odd paths are handed over as they are, without the conversion that fill() needs for the
    // nonzero rule.
    fillPath(state, toModelPath(state->getPath()));
}

void ReplayOutputDev::stroke(GfxState* state) {
    // Set just around beginPaint, so that an element started there takes the stroke's opacity, and
    // cleared before the early return.
    paintingStroke = true;
    const bool painting = beginPaint(state);
    paintingStroke = false;
    if (!painting) {
        return;
    }
    Core::SmartPtr<Drawing::Path> path = toModelPath(state->getPath());
    const Affine m = userToSurface(state);
    if (path.isNull() || !m.isFinite()) {
        return;
    }
    double width = state->getLineWidth();
    if (!std::isfinite(width) || width < 0.0) {
        width = 0.0;
    }
    double dashStart = 0.0;
    const std::vector<double>& dashes = state->getLineDash(&dashStart);
    Core::Vector<float> dashArray;
    bool anyDash = false;
    // One negative or non-finite entry discards the whole pattern and the line is drawn solid. So
    // is a pattern of zeros alone, while 0 3 still counts as dashed.
    for (const double dash : dashes) {
        if (!std::isfinite(dash) || dash < 0.0) {
            dashArray.clear();
            anyDash = false;
            break;
        }
        anyDash = anyDash || dash > 0.0;
        dashArray.add(static_cast<float>(dash));
    }
    // Replaces path and width together, and comes before the dash test below, which must see the
    // adjusted width.
    if (std::optional<AdjustedStroke> adjusted =
            adjustThinStroke(state->getPath(), userToDevice(state), width, alignThinStrokes)) {
        path = adjusted->path;
        width = adjusted->width;
    }
    // One device pixel in user units, from the matrix's mean scale: a determinant of 16 means a
    // scale of 4, so 0.25 units. A dashed pen 0.1 wide is then drawn 0.25 wide. The floor avoids
    // dividing by zero for a singular matrix.
    const double devicePixel =
        1.0 / std::max(1e-12, std::sqrt(std::fabs(userToDevice(state).determinant())));
    if (anyDash && width < devicePixel) {
        // The platform draws a pen thinner than a device pixel one pixel
        // wide and scales its dashes, which it keeps in line widths, by the
        // width it draws: a pen of one device pixel keeps the PDF's lengths.
        width = devicePixel;
    }
    const GfxRGB rgb = strokeColor(state);
    auto color =
        Core::makeSmart<Drawing::RGBColor>(colToByte(rgb.r), colToByte(rgb.g), colToByte(rgb.b));
    auto stroke = Core::makeSmart<Drawing::Stroke>(
        Core::SmartPtr<Drawing::Color>(color),
        static_cast<float>(std::clamp(state->getStrokeOpacity() * groupOpacity(), 0.0, 1.0)),
        static_cast<float>(width));
    if (anyDash) {
        stroke->setDashArray(dashArray);
        stroke->setDashOffset(static_cast<float>(std::isfinite(dashStart) ? dashStart : 0.0));
    }
    // Both tables follow PDF's numbering of caps and joins. The clamp below keeps the index in
    // range: a cap of 7 is read as 2, square.
    static constexpr Drawing::LineCap kCaps[] = {Drawing::LineCapButt, Drawing::LineCapRound,
                                                 Drawing::LineCapSquare};
    static constexpr Drawing::LineJoin kJoins[] = {Drawing::LineJoinMiter, Drawing::LineJoinRound,
                                                   Drawing::LineJoinBevel};
    stroke->setDashCap(kCaps[std::clamp(state->getLineCap(), 0, 2)]);
    stroke->setLineJoin(kJoins[std::clamp(state->getLineJoin(), 0, 2)]);
    const double miter = state->getMiterLimit();
    // Limits below 1 are raised to 1, and one that is not finite becomes 10, PDF's default.
    stroke->setMiterLimit(static_cast<float>(std::isfinite(miter) ? std::max(miter, 1.0) : 10.0));

    Drawing::IOutputContext& context = *target().context;
    context.setTransform(m.toModel());
    context.setFill(nullptr);
    context.setStroke(stroke);
    context.drawPath(path);
}

// Takes effect on the clip stack alone; the context learns of it at the next syncClip. It also
// runs while content is muted, which keeps the clip correct for what is painted later.
void ReplayOutputDev::addClip(GfxState* state, bool evenOdd) {
    settleElement(state);
    if (targets.empty()) {
        return;
    }
    const Affine toSurface = userToSurface(state);
    const GfxPath* path = state->getPath();
    // A plain rectangle covers the same area under either fill rule, so it is tested before
    // evenOdd and needs no path.
    if (std::optional<Box> box = asAxisAlignedBox(path, toSurface)) {
        target().clip.addBox(*box);
        return;
    }
    if (evenOdd) {
        target().clip.addPath(toModelPath(path, toSurface));
        return;
    }
    // Unlike in fill(), the path is wanted in surface space, the space clips are kept in.
    const NonZeroOutline outline = nonZeroOutline(path, userToDevice(state), toSurface);
    stats.nonzeroWork += outline.work;
    if (outline.raster) {
        target().clip.addPath(clipByRaster(outline.devicePolygons));
        return;
    }
    if (outline.rewritten) {
        ++stats.nonzeroConversions;
    }
    target().clip.addPath(outline.path);
}

void ReplayOutputDev::clip(GfxState* state) {
    addClip(state, false);
}

void ReplayOutputDev::eoClip(GfxState* state) {
    addClip(state, true);
}

void ReplayOutputDev::clipToStrokePath(GfxState* state) {
    settleElement(state);
    if (targets.empty()) {
        return;
    }
    const Affine toDevice = userToDevice(state);
    // The line width in device pixels. At a scale of 2, a width of 0.2 gives 0.4, which is raised
    // to 1 below so that a hairline still leaves a clip to paint through.
    const double width = state->getLineWidth() * std::sqrt(std::fabs(toDevice.determinant()));
    double dashStart = 0.0;
    if (!state->getLineDash(&dashStart).empty()) {
        // The outline is built without the dashes, as a solid line, so a dashed one is recorded as
        // an approximation.
        stats.count(Approximation::StrokeClip);
    }
    const std::vector<Polygon> outline =
        strokeOutline(state->getPath(), toDevice, std::max(width, 1.0), state->getLineCap(),
                      state->getLineJoin(), state->getMiterLimit());
    // The outline is in device pixels, while the clip stack takes surface units.
    const Affine deviceToSurface = Affine::scale(1.0 / target().pixelsX, 1.0 / target().pixelsY);
    target().clip.addPath(polygonsToModelPath(outline, deviceToSurface));
}

} // namespace PdfRender
