// Images: decoded to BGRA rows and drawn with drawImage under a matrix that
// maps the image's pixel grid onto the unit square of the CTM.
#include "ReplayOutputDev.h"

#include "DeviceResample.h"

#include "Core/Exception.h"
#include "Drawing/Bitmap.h"
#include "Drawing/Color.h"
#include "Drawing/Image.h"

#include "GfxState.h"
#include "Stream.h"

#include <algorithm>
#include <cmath>

namespace PdfRender {

namespace {

// Reduce an image before drawing once it is this many times larger than its
// footprint on the device: the platform draws images with a bilinear filter
// that does not average what it skips.
constexpr double kReduceAbove = 1.5;
// Images enlarged this many times or more keep sharp pixels (as Poppler's
// cairo output does), as long as the enlarged copy stays below this size.
constexpr double kSharpFrom = 4.0;
constexpr double kMaxEnlarged = 16.0 * 1024 * 1024;
// Poppler's cairo output draws images through Cairo's "good" filter, a box
// as wide as the reduction once an axis is reduced below this factor.
constexpr double kBoxFilterBelow = 0.75;

// The resampler works on its own copy of the pixels (and two planes of it):
// the decoded ones are let go meanwhile so that the peak holds one copy fewer.
void releaseDecoded(DecodedImage& image) {
    image.pixels = Core::ByteArray();
}

// When resampling failed, the image is drawn as it was decoded.
void restoreDecoded(DecodedImage& image, const Core::SmartPtr<Drawing::Bitmap>& source) {
    if (image.pixels.empty() && !source.isNull()) {
        image.pixels = source->getData();
    }
}

// Image pixel (u, v), top row first, lies at (u / w, 1 - v / h) of the unit
// square that the CTM places on the page.
Affine unitSquareToImage(int width, int height) {
    return Affine{1.0 / width, 0.0, 0.0, -1.0 / height, 0.0, 1.0};
}

} // namespace

void ReplayOutputDev::drawPixels(GfxState* state, DecodedImage image, const Affine& imageToUser,
                                 bool interpolate) {
    Affine toSurface = Affine::then(imageToUser, userToSurface(state));
    if (!toSurface.isFinite() || image.width <= 0 || image.height <= 0) {
        return;
    }
    const Affine toDevice = Affine::then(toSurface, surfaceToDevice());
    const double perPixelX = toDevice.scaleX(); // device pixels per image pixel, along x
    const double perPixelY = toDevice.scaleY();
    // Each axis on its own: reduced where the image is much larger than its
    // footprint, enlarged by a whole factor where it is drawn with sharp
    // pixels. A factor common to both axes would leave the stretched axis of
    // a strongly stretched image (a 1 x 1 stencil drawn as a rule) to the
    // platform's filter, whose ramp then runs far past the image's edge.
    auto reducedSide = [](int side, double perPixel) {
        return perPixel * kReduceAbove < 1.0
                   ? std::clamp(static_cast<int>(std::ceil(side * perPixel)), 1, side)
                   : side;
    };
    const int reducedW = reducedSide(image.width, perPixelX);
    const int reducedH = reducedSide(image.height, perPixelY);
    const bool sharp = !interpolate && std::max(perPixelX, perPixelY) >= kSharpFrom;
    if (const std::optional<DeviceRoute> route =
            deviceRoute(state, image.width, image.height, imageToUser, interpolate)) {
        if (!route->limit) {
            return; // nothing of it can show
        }
        std::optional<DeviceImage> onDevice =
            resampleOntoDevice(image, route->toDevice, *route->limit);
        if (onDevice) {
            releaseDecoded(image); // not held while its reduced copy is drawn
            premultiplyInPlace(onDevice->pixels);
            drawDevicePixels(onDevice->pixels, onDevice->box, Drawing::PixelAlpha::Premultiplied);
            return;
        }
    }
    const double enlargeX = sharp ? std::max(1.0, std::floor(perPixelX)) : 1.0;
    const double enlargeY = sharp ? std::max(1.0, std::floor(perPixelY)) : 1.0;
    const bool enlarges =
        (enlargeX >= 2.0 || enlargeY >= 2.0) &&
        static_cast<double>(reducedW) * enlargeX * reducedH * enlargeY <= kMaxEnlarged;
    auto resampled = [&](int w, int h, Drawing::ImageResamplingMethod filter) {
        Core::SmartPtr<Drawing::Bitmap> source;
        try {
            source = Core::makeSmart<Drawing::Bitmap>(image.width, image.height, 4,
                                                      Drawing::ColorSpace::rgb(), image.pixels,
                                                      image.width * 4);
            // The bitmap holds its own copy: the decoded pixels go, so that a
            // large image is not held three times while it is resampled.
            releaseDecoded(image);
            Core::SmartPtr<Drawing::Bitmap> result =
                Drawing::BitmapConversionAlgorithms::resample(source, w, h, filter);
            // The pixel grid changes; the image keeps its place on the page.
            toSurface = Affine::then(Affine::scale(static_cast<double>(image.width) / w,
                                                   static_cast<double>(image.height) / h),
                                     toSurface);
            image = DecodedImage{w, h, result->getData()};
        } catch (const Core::Exception&) {
            // Draw the image as it was decoded then.
            restoreDecoded(image, source);
        }
    };
    if (reducedW != image.width || reducedH != image.height) {
        resampled(reducedW, reducedH, Drawing::ImageResamplingSmooth);
    }
    if (enlarges) {
        resampled(static_cast<int>(image.width * enlargeX),
                  static_cast<int>(image.height * enlargeY), Drawing::ImageResamplingNearest);
    }
    if (target().tile) {
        // The platform draws image edges half covered. In a pattern cell an
        // image usually fills the cell edge to edge, and half-covered edges
        // would show as seams between the tiles: push every edge out by half
        // a device pixel.
        const Affine grid = Affine::then(toSurface, surfaceToDevice());
        const double growX = 1.0 / std::max(grid.scaleX(), 1e-9);
        const double growY = 1.0 / std::max(grid.scaleY(), 1e-9);
        toSurface = Affine::then(Affine::then(Affine::scale((image.width + growX) / image.width,
                                                            (image.height + growY) / image.height),
                                              Affine::translate(-0.5 * growX, -0.5 * growY)),
                                 toSurface);
    }
    auto model = Core::makeSmart<Drawing::Image>(image.width, image.height, image.pixels,
                                                 Drawing::ColorSpace::rgb());
    Drawing::IOutputContext& context = *target().context;
    // The platform samples an image with its pixel centres on whole image
    // coordinates, as GDI+ does; PDF's image space has pixel edges there.
    // Half an image pixel along both axes puts the samples where PDF (and
    // Poppler's cairo output) puts them.
    toSurface = Affine::then(Affine::translate(0.5, 0.5), toSurface);
    context.setTransform(toSurface.toModel());
    context.drawImage(model, 0.0f, 0.0f, static_cast<float>(image.width),
                      static_cast<float>(image.height), 0);
}

std::optional<ReplayOutputDev::DeviceRoute> ReplayOutputDev::deviceRoute(GfxState* state, int width,
                                                                         int height,
                                                                         const Affine& imageToUser,
                                                                         bool interpolate) {
    const Affine toSurface = Affine::then(imageToUser, userToSurface(state));
    if (!toSurface.isFinite() || width <= 0 || height <= 0 || target().tile) {
        return std::nullopt;
    }
    const Affine toDevice = Affine::then(toSurface, surfaceToDevice());
    const double perPixelX = toDevice.scaleX();
    const double perPixelY = toDevice.scaleY();
    const bool sharp = !interpolate && std::max(perPixelX, perPixelY) >= kSharpFrom;
    // A reduced image placed along the axes is resampled straight onto the
    // device pixels with the box filter Poppler's cairo output reduces with.
    // Reducing to a whole-pixel size first and letting the platform's
    // bilinear filter place that copy would filter twice, and blur the
    // detail of a photograph by up to half a pixel.
    if (sharp || !isAxisAligned(toDevice) || !(std::min(perPixelX, perPixelY) < kBoxFilterBelow)) {
        return std::nullopt;
    }
    return DeviceRoute{
        toDevice,
        reachablePixels(Box::transformed(
            Box{0.0, 0.0, static_cast<double>(width), static_cast<double>(height)}, toDevice))};
}

bool ReplayOutputDev::drawUnitSquareRows(GfxState* state, int width, int height, bool interpolate,
                                         const SourceRows& readRow) {
    const std::optional<DeviceRoute> route =
        deviceRoute(state, width, height, unitSquareToImage(width, height), interpolate);
    if (!route) {
        return false;
    }
    if (!route->limit) {
        return true; // nothing of it can show
    }
    std::optional<DeviceImage> onDevice =
        resampleOntoDevice(width, height, readRow, route->toDevice, *route->limit);
    if (!onDevice) {
        return false;
    }
    premultiplyInPlace(onDevice->pixels);
    drawDevicePixels(onDevice->pixels, onDevice->box, Drawing::PixelAlpha::Premultiplied);
    return true;
}

void ReplayOutputDev::drawUnitSquareImage(GfxState* state, DecodedImage image, bool interpolate) {
    const Affine imageToUser = unitSquareToImage(image.width, image.height);
    drawPixels(state, std::move(image), imageToUser, interpolate);
}

bool ReplayOutputDev::drawRows(GfxState* state, Stream* str, int width, int height,
                               GfxImageColorMap* colorMap, const int* maskColors, bool interpolate,
                               double opacity, const std::optional<MaskedBy>& masked) {
    if (str == nullptr || colorMap == nullptr || !colorMap->isOk()) {
        return false;
    }
    std::optional<ImageRowReader> reader;
    std::optional<MaskSampler> sampler;
    return drawUnitSquareRows(state, width, height, interpolate, [&](int v, std::uint8_t* row) {
        if (!reader) {
            reader.emplace(str, width, colorMap, maskColors, state);
            if (masked) {
                sampler.emplace(masked->mask, masked->width, masked->height, width, height);
            }
        }
        reader->read(v, row);
        if (sampler) {
            sampler->apply(v, row);
        }
        applyOpacity(row, static_cast<std::size_t>(width), opacity);
    });
}

void ReplayOutputDev::drawImageMask(GfxState* state, Object* ref, Stream* str, int width,
                                    int height, bool invert, bool interpolate, bool inlineImg) {
    if (!beginPaint(state)) {
        OutputDev::drawImageMask(state, ref, str, width, height, invert, interpolate, inlineImg);
        return;
    }
    if (!isDrawableImageSize(width, height)) {
        stats.count(Approximation::ImageTooLarge);
        OutputDev::drawImageMask(state, ref, str, width, height, invert, interpolate, inlineImg);
        return;
    }
    const GfxRGB rgb = fillColor(state);
    const double opacity = state->getFillOpacity() * groupOpacity();
    if (str != nullptr) {
        std::optional<StencilRowReader> reader;
        std::vector<std::uint8_t> coverage;
        const bool drawn =
            drawUnitSquareRows(state, width, height, interpolate, [&](int v, std::uint8_t* row) {
                if (!reader) {
                    reader.emplace(str, width, invert);
                    coverage.resize(static_cast<std::size_t>(width));
                }
                reader->read(v, coverage.data());
                stencilRow(coverage.data(), width, colToByte(rgb.r), colToByte(rgb.g),
                           colToByte(rgb.b), row);
                applyOpacity(row, static_cast<std::size_t>(width), opacity);
            });
        if (drawn) {
            return;
        }
    }
    std::optional<Core::ByteArray> coverage = decodeStencil(str, width, height, invert);
    if (!coverage) {
        return;
    }
    DecodedImage image = stencilImage(*coverage, width, height, colToByte(rgb.r), colToByte(rgb.g),
                                      colToByte(rgb.b));
    applyOpacity(image, opacity);
    drawUnitSquareImage(state, std::move(image), interpolate);
}

void ReplayOutputDev::setSoftMaskFromImageMask(GfxState* state, Object* ref, Stream* str, int width,
                                               int height, bool invert, bool inlineImg, double*) {
    // An image mask filled with a pattern: the interface cannot mask a
    // pattern fill, and filling the clip instead would cover far too much.
    if (muted == 0) {
        stats.count(Approximation::SoftMask);
    }
    OutputDev::drawImageMask(state, ref, str, width, height, invert, false, inlineImg);
    maskedPatternFill = true;
}

void ReplayOutputDev::unsetSoftMaskFromImageMask(GfxState*, double*) {
    maskedPatternFill = false;
}

void ReplayOutputDev::drawImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                                GfxImageColorMap* colorMap, bool interpolate, const int* maskColors,
                                bool inlineImg) {
    if (!beginPaint(state) || !isDrawableImageSize(width, height)) {
        if (muted == 0 && !isDrawableImageSize(width, height)) {
            stats.count(Approximation::ImageTooLarge);
        }
        OutputDev::drawImage(state, ref, str, width, height, colorMap, interpolate, maskColors,
                             inlineImg);
        return;
    }
    const double opacity = state->getFillOpacity() * groupOpacity();
    if (drawRows(state, str, width, height, colorMap, maskColors, interpolate, opacity,
                 std::nullopt)) {
        return;
    }
    std::optional<DecodedImage> image =
        decodeImage(str, width, height, colorMap, maskColors, state);
    if (!image) {
        return;
    }
    applyOpacity(*image, opacity);
    drawUnitSquareImage(state, std::move(*image), interpolate);
}

void ReplayOutputDev::drawUnderMask(GfxState* state, Stream* str, int width, int height,
                                    GfxImageColorMap* colorMap, bool interpolate,
                                    const MaskedBy& masked) {
    const double opacity = state->getFillOpacity() * groupOpacity();
    if (!maskIsFiner(masked.width, masked.height, width, height) &&
        drawRows(state, str, width, height, colorMap, nullptr, interpolate, opacity, masked)) {
        return;
    }
    std::optional<DecodedImage> image = decodeImage(str, width, height, colorMap, nullptr, state);
    if (!image) {
        return;
    }
    applyMask(*image, masked.mask, masked.width, masked.height);
    applyOpacity(*image, opacity);
    drawUnitSquareImage(state, std::move(*image), interpolate);
}

void ReplayOutputDev::drawMaskedImage(GfxState* state, Object* ref, Stream* str, int width,
                                      int height, GfxImageColorMap* colorMap, bool interpolate,
                                      Stream* maskStr, int maskWidth, int maskHeight,
                                      bool maskInvert, bool maskInterpolate) {
    if (!beginPaint(state) || !isDrawableImageSize(width, height) ||
        !isDrawableImageSize(maskWidth, maskHeight)) {
        OutputDev::drawMaskedImage(state, ref, str, width, height, colorMap, interpolate, maskStr,
                                   maskWidth, maskHeight, maskInvert, maskInterpolate);
        return;
    }
    std::optional<Core::ByteArray> mask = decodeStencil(maskStr, maskWidth, maskHeight, maskInvert);
    if (!mask) {
        return;
    }
    drawUnderMask(state, str, width, height, colorMap, interpolate,
                  MaskedBy{*mask, maskWidth, maskHeight});
}

void ReplayOutputDev::drawSoftMaskedImage(GfxState* state, Object* ref, Stream* str, int width,
                                          int height, GfxImageColorMap* colorMap, bool interpolate,
                                          Stream* maskStr, int maskWidth, int maskHeight,
                                          GfxImageColorMap* maskColorMap, bool maskInterpolate) {
    if (!beginPaint(state) || !isDrawableImageSize(width, height) ||
        !isDrawableImageSize(maskWidth, maskHeight)) {
        OutputDev::drawSoftMaskedImage(state, ref, str, width, height, colorMap, interpolate,
                                       maskStr, maskWidth, maskHeight, maskColorMap,
                                       maskInterpolate);
        return;
    }
    std::optional<Core::ByteArray> mask =
        decodeSoftMask(maskStr, maskWidth, maskHeight, maskColorMap);
    if (!mask) {
        return;
    }
    drawUnderMask(state, str, width, height, colorMap, interpolate,
                  MaskedBy{*mask, maskWidth, maskHeight});
}

} // namespace PdfRender
