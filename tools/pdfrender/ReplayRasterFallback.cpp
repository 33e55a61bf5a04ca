// Nonzero paths beyond the rewriting budget: drawn by the platform's winding
// fill into an offscreen raster of the device pixels they can reach, and
// composited as an image (fills) or turned into whole-pixel rectangles
// (clips). The work is then the platform's scan conversion, in proportion to
// the path and the pixels, as in any rasterising PDF viewer.
#include "ReplayOutputDev.h"

#include "Drawing/DrawingProperty.h"
#include "Drawing/Image.h"

#include "GfxState.h"

#include <algorithm>
#include <cmath>

namespace PdfRender {

namespace {

Box boundsOf(const std::vector<Polygon>& polygons) {
    Box b{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const Polygon& polygon : polygons) {
        for (const auto& [x, y] : polygon) {
            b.x0 = std::min(b.x0, x);
            b.y0 = std::min(b.y0, y);
            b.x1 = std::max(b.x1, x);
            b.y1 = std::max(b.y1, y);
        }
    }
    return b;
}

} // namespace

std::optional<PixelBox> ReplayOutputDev::reachablePixels(const Box& deviceBounds) {
    const Box limit = Box::transformed(target().clip.boxBounds(), surfaceToDevice());
    return PixelBox::covering(deviceBounds, limit);
}

void ReplayOutputDev::drawDevicePixels(const Core::ByteArray& pixels, const PixelBox& box,
                                       Drawing::PixelAlpha alpha) {
    Target& t = target();
    auto model = Core::makeSmart<Drawing::Image>(box.width, box.height, pixels,
                                                 Drawing::ColorSpace::rgb(), alpha);
    // The platform samples an image with pixel centres on whole image
    // coordinates: raster pixel i lands centred on device coordinate x0 + i,
    // the centre of device pixel x0 + i.
    const Affine rasterToSurface = Affine::then(Affine::translate(box.x0, box.y0),
                                                Affine::scale(1.0 / t.pixelsX, 1.0 / t.pixelsY));
    t.context->setTransform(rasterToSurface.toModel());
    t.context->drawImage(model, 0.0f, 0.0f, static_cast<float>(box.width),
                         static_cast<float>(box.height), 0);
}

void ReplayOutputDev::drawDevicePixels(std::vector<std::uint8_t>& premultiplied,
                                       const PixelBox& box) {
    drawDevicePixels(
        Core::ByteArray(premultiplied.data(), premultiplied.size(), Core::ByteOwnership::Wrap), box,
        Drawing::PixelAlpha::Premultiplied);
}

void ReplayOutputDev::fillByRaster(GfxState* state, const std::vector<Polygon>& devicePolygons) {
    const std::optional<PixelBox> box = reachablePixels(boundsOf(devicePolygons));
    if (!box) {
        return; // nothing of it can show
    }
    std::unique_ptr<OffscreenRaster> raster = OffscreenRaster::create(*box);
    if (!raster) {
        stats.count(Approximation::ImageTooLarge);
        return;
    }
    const Target& t = target();
    const bool antialias =
        t.meshLevel == 0 && t.antialias == Drawing::DrawingProperty::AntiAliasingOn;
    const GfxRGB rgb = fillColor(state);
    raster->fillWinding(devicePolygons, colToByte(rgb.r), colToByte(rgb.g), colToByte(rgb.b),
                        std::clamp(state->getFillOpacity() * groupOpacity(), 0.0, 1.0), antialias);
    std::vector<std::uint8_t> pixels = raster->premultiplied();
    drawDevicePixels(pixels, *box);
    ++stats.rasterFills;
    stats.rasterFillPixels += box->area();
}

Core::SmartPtr<Drawing::Path>
ReplayOutputDev::clipByRaster(const std::vector<Polygon>& devicePolygons) {
    const std::optional<PixelBox> box = reachablePixels(boundsOf(devicePolygons));
    if (!box) {
        return nullptr; // nothing visible: an empty clip
    }
    std::unique_ptr<OffscreenRaster> raster = OffscreenRaster::create(*box);
    if (!raster) {
        stats.count(Approximation::ImageTooLarge);
        return Core::makeSmart<Drawing::Path>(); // the clip is left out
    }
    // Aliased: a pixel is inside when its centre is, as the platform clips.
    raster->fillWinding(devicePolygons, 0, 0, 0, 1.0, false);
    const std::vector<std::uint8_t> pixels = raster->premultiplied();
    ++stats.rasterClips;
    stats.rasterFillPixels += box->area();

    // Runs of inside pixels per row; a run equal to one of the row above
    // extends that rectangle downwards.
    struct Open {
        int x0, x1, y0;
    };
    std::vector<Polygon> rectangles;
    std::vector<Open> open;
    std::vector<Open> next;
    auto emit = [&](const Open& r, int y1) {
        const double left = box->x0 + r.x0 - 0.5;
        const double right = box->x0 + r.x1 - 0.5;
        const double top = box->y0 + r.y0 - 0.5;
        const double bottom = box->y0 + y1 - 0.5;
        rectangles.push_back({{left, top}, {right, top}, {right, bottom}, {left, bottom}});
    };
    for (int y = 0; y <= box->height; ++y) {
        next.clear();
        std::size_t k = 0;
        int x = 0;
        while (y < box->height && x < box->width) {
            const std::size_t row = static_cast<std::size_t>(y) * box->width;
            while (x < box->width && pixels[(row + x) * 4 + 3] < 128) {
                ++x;
            }
            if (x == box->width) {
                break;
            }
            const int start = x;
            while (x < box->width && pixels[(row + x) * 4 + 3] >= 128) {
                ++x;
            }
            while (k < open.size() && open[k].x0 < start) {
                emit(open[k++], y);
            }
            if (k < open.size() && open[k].x0 == start && open[k].x1 == x) {
                next.push_back(open[k++]);
            } else {
                next.push_back(Open{start, x, y});
            }
        }
        while (k < open.size()) {
            emit(open[k++], y);
        }
        std::swap(open, next);
    }
    const Target& t = target();
    return polygonsToModelPath(rectangles, Affine::scale(1.0 / t.pixelsX, 1.0 / t.pixelsY));
}

} // namespace PdfRender
