// Anti-aliased clip edges for content that fills the clip. The platform
// clips to whole device pixels, where Poppler's cairo output clips with
// anti-aliasing: a shading clipped to a circle (a ball, a rounded box) would
// have a jagged rim. Such content is drawn through the rectangle part of the
// clip only, with the coverage of the clip's outlines, filled anti-aliased
// by the library into a raster of the content's pixels, in its alpha.
#include "ReplayOutputDev.h"

#include "Drawing/Color.h"
#include "Drawing/DrawingProperty.h"

#include "GfxState.h"

#include <algorithm>

namespace PdfRender {

std::optional<std::vector<std::uint8_t>> ReplayOutputDev::clipCoverage(const PixelBox& box) {
    Target& t = target();
    const Core::Vector<Core::SmartPtr<Drawing::Path>> outlines = t.clip.outlinePaths();
    // Drawn without anti-aliasing (as asked for), edges stay whole pixels.
    if (outlines.size() == 0 || box.area() <= 0 ||
        t.antialias == Drawing::DrawingProperty::AntiAliasingOff) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(box.area()), 255);
    const Affine surfaceToRaster =
        Affine::then(surfaceToDevice(), Affine::translate(-box.x0, -box.y0));
    auto black = Core::makeSmart<Drawing::SolidColorBrush>(
        Core::makeSmart<Drawing::RGBColor>(std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{0}),
        1.0f);
    // The outlines are intersected: their coverages multiply, as masks do.
    for (int k = 0; k < outlines.size(); ++k) {
        std::unique_ptr<OffscreenRaster> raster = OffscreenRaster::create(box);
        if (!raster) {
            return std::nullopt;
        }
        Core::SmartPtr<Drawing::IOutputContext> context = raster->context();
        context->setProperty(Drawing::DrawingProperty{Drawing::DrawingProperty::AntiAliasing,
                                                      Drawing::DrawingProperty::AntiAliasingOn});
        context->setTransform(surfaceToRaster.toModel());
        context->setStroke(nullptr);
        context->setFill(black);
        context->drawPath(outlines[k]);
        const std::vector<std::uint8_t> pixels = raster->premultiplied();
        for (std::size_t i = 0; i < coverage.size(); ++i) {
            coverage[i] = static_cast<std::uint8_t>((coverage[i] * pixels[4 * i + 3] + 127) / 255);
        }
    }
    return coverage;
}

void ReplayOutputDev::drawCoveredPixels(Core::ByteArray pixels, const PixelBox& box,
                                        const std::vector<std::uint8_t>& coverage) {
    if (!syncClip()) {
        return;
    }
    std::uint8_t* p = pixels.ptr();
    const std::size_t n = std::min(coverage.size(), pixels.size() / 4);
    for (std::size_t i = 0; i < n; ++i) {
        p[4 * i + 3] = static_cast<std::uint8_t>((p[4 * i + 3] * coverage[i] + 127) / 255);
    }
    Target& t = target();
    t.context->setClip(t.clip.boxPaths());
    t.clipSent = ~std::uint64_t{0}; // the next paint hands over the whole clip again
    drawDevicePixels(pixels, box, Drawing::PixelAlpha::Straight);
}

bool ReplayOutputDev::beginMeshRaster(GfxState* state) {
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    state->getUserClipBBox(&x0, &y0, &x1, &y1);
    const double bbox[4] = {x0, y0, x1, y1};
    std::shared_ptr<OffscreenRaster> raster = pushRasterTarget(state, bbox);
    if (!raster) {
        return false;
    }
    Target& t = target();
    t.meshRaster = std::move(raster);
    t.meshLevel = std::max<std::size_t>(t.levels.size(), 1);
    t.context->setProperty(Drawing::DrawingProperty{Drawing::DrawingProperty::AntiAliasing,
                                                    Drawing::DrawingProperty::AntiAliasingOff});
    return true;
}

void ReplayOutputDev::finishMeshRaster() {
    if (targets.size() < 2 || !target().meshRaster) {
        return;
    }
    const std::shared_ptr<OffscreenRaster> raster = std::move(target().meshRaster);
    popTarget();
    std::vector<std::uint8_t> pixels = raster->premultiplied();
    const std::optional<std::vector<std::uint8_t>> coverage = clipCoverage(raster->box());
    if (coverage) {
        drawCoveredPixels(toStraightAlpha(pixels), raster->box(), *coverage);
    } else if (syncClip()) {
        drawDevicePixels(pixels, raster->box());
    }
}

} // namespace PdfRender
