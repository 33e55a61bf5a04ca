// Transparency by raster fallback: a group with an opacity of its own, a
// soft mask's group and the content painted under a soft mask are drawn by
// the library into offscreen rasters of the device pixels their box reaches
// (see OffscreenRaster.h); the client turns the mask group into coverage
// (luminosity over the backdrop, or alpha, through the transfer function)
// and composites the content with drawImage. Memory is bounded by the box,
// cut to the page and the rectangle part of the clip. Nested groups push
// rasters of their own.
#include "ReplayOutputDev.h"

#include "Drawing/DrawingProperty.h"

#include "Function.h"
#include "GfxState.h"

#include <algorithm>
#include <cmath>

namespace PdfRender {

std::shared_ptr<OffscreenRaster> ReplayOutputDev::pushRasterTarget(GfxState* state,
                                                                   const double* bbox) {
    if (bbox == nullptr || targets.empty()) {
        return nullptr;
    }
    const Box user{std::min(bbox[0], bbox[2]), std::min(bbox[1], bbox[3]),
                   std::max(bbox[0], bbox[2]), std::max(bbox[1], bbox[3])};
    const Affine toDevice = userToDevice(state);
    if (!toDevice.isFinite()) {
        return nullptr;
    }
    const std::optional<PixelBox> box = reachablePixels(Box::transformed(user, toDevice));
    if (!box) {
        return nullptr;
    }
    const Target& parent = target();
    return pushRasterBox(*box, parent.meshLevel == 0 ? parent.antialias : settings.antialias);
}

std::shared_ptr<OffscreenRaster> ReplayOutputDev::pushRasterBox(const PixelBox& box,
                                                                int antialias) {
    std::shared_ptr<OffscreenRaster> raster(OffscreenRaster::create(box));
    if (!raster) {
        return nullptr;
    }
    const Target& parent = target();
    const Affine base = Affine::then(Affine::then(parent.base, surfaceToDevice()),
                                     Affine::translate(-box.x0, -box.y0));
    // Poppler's state is mirrored per target: the raster starts with the
    // levels of its parent, and paints as its parent would.
    const std::vector<SavedLevel> levels = parent.levels;
    const std::optional<GfxRGB> uncolored = parent.uncolored;
    Core::SmartPtr<Drawing::IOutputContext> context = raster->context();
    if (antialias != Drawing::DrawingProperty::AntiAliasingDefault) {
        context->setProperty(
            Drawing::DrawingProperty{Drawing::DrawingProperty::AntiAliasing, antialias});
    }
    pushTarget(context, base, 1.0, 1.0, box.width, box.height);
    target().levels = levels;
    target().uncolored = uncolored;
    target().antialias = antialias;
    target().raster = raster;
    return raster;
}

void ReplayOutputDev::compositeRaster(OffscreenRaster& raster, double opacity,
                                      const std::vector<std::uint8_t>* coverage, BlendMode mode) {
    if (!syncClip()) {
        return;
    }
    std::vector<std::uint8_t> pixels = raster.premultiplied();
    opacity = std::clamp(opacity, 0.0, 1.0);
    if (opacity < 1.0 || coverage != nullptr) {
        const std::size_t n = pixels.size() / 4;
        for (std::size_t i = 0; i < n; ++i) {
            const double f = opacity * (coverage != nullptr ? (*coverage)[i] / 255.0 : 1.0);
            for (std::size_t c = 0; c < 4; ++c) {
                pixels[4 * i + c] = static_cast<std::uint8_t>(std::lround(pixels[4 * i + c] * f));
            }
        }
    }
    if (!compositeOntoRaster(pixels, raster.box(), mode)) {
        drawDevicePixels(pixels, raster.box());
    }
    ++stats.transparencyFallbacks;
    stats.transparencyPixels += raster.box().area();
}

void ReplayOutputDev::paintTransparencyGroup(GfxState* state, const double*) {
    settleElement(state);
    const Group group = lastGroup;
    lastGroup = Group{};
    if (!group.raster || group.forSoftMask || targets.empty()) {
        return;
    }
    currentState = state;
    compositeRaster(*group.raster, state->getFillOpacity() * groupOpacity(), nullptr,
                    toBlendMode(state->getBlendMode()));
}

void ReplayOutputDev::maskContent(GfxState* state, const double*, OffscreenRaster& maskGroup,
                                  bool alpha, Function* transferFunc, GfxColor* backdropColor,
                                  GfxColorSpace* blendingColorSpace) {
    currentState = state;
    const PixelBox box = maskGroup.box();
    const std::vector<std::uint8_t> pixels = maskGroup.premultiplied();
    double backdrop[3] = {0.0, 0.0, 0.0};
    if (!alpha && backdropColor != nullptr && blendingColorSpace != nullptr) {
        GfxRGB rgb;
        blendingColorSpace->getRGB(backdropColor, &rgb);
        backdrop[0] = colToDbl(rgb.r);
        backdrop[1] = colToDbl(rgb.g);
        backdrop[2] = colToDbl(rgb.b);
    }
    const bool transfer = transferFunc != nullptr && transferFunc->getInputSize() == 1 &&
                          transferFunc->getOutputSize() >= 1;
    SoftMaskFrame frame;
    frame.coverage.resize(pixels.size() / 4);
    for (std::size_t i = 0; i < frame.coverage.size(); ++i) {
        const double a = pixels[4 * i + 3] / 255.0;
        double m = a;
        if (!alpha) {
            // The group over its backdrop (B, G, R premultiplied bytes).
            const double r = pixels[4 * i + 2] / 255.0 + (1.0 - a) * backdrop[0];
            const double g = pixels[4 * i + 1] / 255.0 + (1.0 - a) * backdrop[1];
            const double b = pixels[4 * i] / 255.0 + (1.0 - a) * backdrop[2];
            m = 0.3 * r + 0.59 * g + 0.11 * b;
        }
        if (transfer) {
            double out[32] = {};
            transferFunc->transform(&m, out);
            m = out[0];
        }
        frame.coverage[i] = static_cast<std::uint8_t>(std::lround(std::clamp(m, 0.0, 1.0) * 255));
    }
    // What is painted from now until the state is restored goes into a
    // raster of the mask's box: outside it the mask is the backdrop's.
    const std::size_t level = target().levels.size();
    frame.content = pushRasterBox(box, target().antialias);
    if (!frame.content) {
        stats.count(Approximation::SoftMask);
        return;
    }
    frame.level = level;
    frame.targetDepth = targets.size();
    softMasks.push_back(std::move(frame));
}

void ReplayOutputDev::finishSoftMask() {
    settleElement(nullptr);
    if (softMasks.empty()) {
        return;
    }
    SoftMaskFrame frame = std::move(softMasks.back());
    softMasks.pop_back();
    if (targets.size() != frame.targetDepth || targets.size() < 2) {
        return;
    }
    popTarget();
    compositeRaster(*frame.content, 1.0, &frame.coverage);
}

void ReplayOutputDev::clearSoftMask(GfxState* state) {
    settleElement(state);
    currentState = state;
    if (!softMasks.empty() && softMasks.back().targetDepth == targets.size() &&
        target().levels.size() == softMasks.back().level) {
        finishSoftMask();
    }
}

} // namespace PdfRender
