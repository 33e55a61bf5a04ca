// Blend modes and knockout groups by raster fallback. An object painted with
// a blend mode other than Normal onto a raster target (a group's, a soft
// mask's content, or the page itself when the page blends), and every
// element of a knockout group, is drawn by the library into a raster of its
// own, cut to its box and under the target's clip. When the next thing
// happens the client composites it into the target's pixels: blended over
// them (PDF's blend functions and the result alpha of the basic compositing
// formula), or, in a knockout group, replacing what earlier elements left
// under its shape. A group blended or knocked out as a whole is weighted by
// the coverage of the target's clip instead.
#include "ReplayOutputDev.h"

#include "BlendModeUse.h"

#include "Drawing/Brush.h"
#include "Drawing/Color.h"
#include "Drawing/DrawingProperty.h"

#include "GfxState.h"
#include "PDFDoc.h"
#include "Page.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace PdfRender {

namespace {

std::optional<PixelBox> intersect(const PixelBox& p, const PixelBox& q) {
    const int x0 = std::max(p.x0, q.x0);
    const int y0 = std::max(p.y0, q.y0);
    const int x1 = std::min(p.x0 + p.width, q.x0 + q.width);
    const int y1 = std::min(p.y0 + p.height, q.y0 + q.height);
    if (x1 <= x0 || y1 <= y0) {
        return std::nullopt;
    }
    return PixelBox{x0, y0, x1 - x0, y1 - y0};
}

} // namespace

std::vector<std::uint8_t> ReplayOutputDev::clipWeights(const PixelBox& box) {
    Target& t = target();
    std::vector<std::uint8_t> weight(static_cast<std::size_t>(box.area()), 0);
    OffscreenRaster* pool = elementPool();
    if (pool == nullptr) {
        return weight;
    }
    pool->clear(box);
    Core::SmartPtr<Drawing::IOutputContext> context = pool->context();
    context->setClip(t.clip.paths());
    context->setTransform(Drawing::Matrix());
    context->setStroke(nullptr);
    context->setFill(Core::makeSmart<Drawing::SolidColorBrush>(
        Core::makeSmart<Drawing::RGBColor>(std::uint8_t{255}, std::uint8_t{255}, std::uint8_t{255}),
        1.0f));
    context->drawRectangle(static_cast<float>(box.x0) - 0.5f, static_cast<float>(box.y0) - 0.5f,
                           static_cast<float>(box.width), static_cast<float>(box.height), 0.0f,
                           0.0f);
    const std::vector<std::uint8_t> pixels = pool->premultiplied(box);
    for (std::size_t i = 0; i < weight.size(); ++i) {
        weight[i] = pixels[4 * i + 3];
    }
    return weight;
}

OffscreenRaster* ReplayOutputDev::elementPool() {
    Target& t = target();
    if (!t.elementPool && t.raster) {
        t.elementPool = std::shared_ptr<OffscreenRaster>(
            OffscreenRaster::create(PixelBox{0, 0, t.raster->box().width, t.raster->box().height}));
    }
    return t.elementPool.get();
}

bool ReplayOutputDev::compositeOntoRaster(const std::vector<std::uint8_t>& premultiplied,
                                          const PixelBox& box, BlendMode mode) {
    Target& t = target();
    if (!t.knockout && mode == BlendMode::Normal) {
        return false;
    }
    if (!t.raster) {
        stats.count(Approximation::BlendMode); // nothing under it can be read
        return false;
    }
    const std::optional<PixelBox> part =
        intersect(box, PixelBox{0, 0, t.raster->box().width, t.raster->box().height});
    if (!part) {
        return true;
    }
    // The source's pixels of the part of its box that the target holds.
    std::vector<std::uint8_t> source(static_cast<std::size_t>(part->area()) * 4);
    const std::size_t row = static_cast<std::size_t>(part->width) * 4;
    for (int y = 0; y < part->height; ++y) {
        const std::size_t from = (static_cast<std::size_t>(part->y0 - box.y0 + y) * box.width +
                                  static_cast<std::size_t>(part->x0 - box.x0)) *
                                 4;
        std::memcpy(source.data() + row * y, premultiplied.data() + from, row);
    }
    const std::vector<std::uint8_t> weight = clipWeights(*part);
    const std::vector<std::uint8_t> under = t.raster->premultiplied(*part);
    std::vector<std::uint8_t> result;
    if (t.knockout) {
        // A group's alpha holds the opacities of its elements, not its
        // shape: as an element of a knockout group it replaces what lies
        // wherever it paints at all.
        result = under;
        for (std::size_t i = 0; i + 3 < source.size(); i += 4) {
            if (source[i + 3] != 0) {
                std::memcpy(&result[i], &source[i], 4);
            }
        }
    } else {
        result = blendOnto(mode, source, under);
    }
    t.raster->write(*part, mixByCoverage(result, under, weight));
    countComposite(t.knockout, part->area());
    return true;
}

void ReplayOutputDev::countComposite(bool knockout, std::int64_t pixels) {
    if (knockout) {
        ++stats.knockoutElements;
        stats.knockoutPixels += pixels;
    } else {
        ++stats.blendFallbacks;
        stats.blendPixels += pixels;
    }
}

Box ReplayOutputDev::paintBounds(GfxState* state) {
    const Affine toDevice = userToDevice(state);
    const GfxPath* path = state->getPath();
    if (path != nullptr && path->getNumSubpaths() > 0 && toDevice.isFinite()) {
        Box user{INFINITY, INFINITY, -INFINITY, -INFINITY};
        for (int i = 0; i < path->getNumSubpaths(); ++i) {
            const GfxSubpath* sub = path->getSubpath(i);
            for (int j = 0; j < sub->getNumPoints(); ++j) {
                user.x0 = std::min(user.x0, sub->getX(j));
                user.y0 = std::min(user.y0, sub->getY(j));
                user.x1 = std::max(user.x1, sub->getX(j));
                user.y1 = std::max(user.y1, sub->getY(j));
            }
        }
        Box device = Box::transformed(user, toDevice);
        // Room for a stroke: half its width, times the miter limit for its
        // joins, and the pixel that thin strokes are widened to.
        const double width = std::isfinite(state->getLineWidth()) && state->getLineWidth() > 0.0
                                 ? state->getLineWidth()
                                 : 0.0;
        const double miter = state->getLineJoin() == 0 && std::isfinite(state->getMiterLimit())
                                 ? std::clamp(state->getMiterLimit(), 1.5, 100.0)
                                 : 1.5;
        const double margin =
            0.5 * width * std::max(toDevice.scaleX(), toDevice.scaleY()) * miter + 2.0;
        device.x0 -= margin;
        device.y0 -= margin;
        device.x1 += margin;
        device.y1 += margin;
        return device;
    }
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    state->getClipBBox(&x0, &y0, &x1, &y1);
    return Box::transformed(Box{x0, y0, x1, y1}, Affine::then(target().base, surfaceToDevice()));
}

void ReplayOutputDev::startElement(GfxState* state) {
    Target& parent = target();
    const BlendMode mode = toBlendMode(state->getBlendMode());
    if (parent.element || (!parent.knockout && mode == BlendMode::Normal)) {
        return;
    }
    if (!parent.raster) {
        stats.count(Approximation::BlendMode); // nothing under it can be read
        return;
    }
    const PixelBox whole{0, 0, parent.raster->box().width, parent.raster->box().height};
    const std::optional<PixelBox> reach = reachablePixels(paintBounds(state));
    const std::optional<PixelBox> box = reach ? intersect(*reach, whole) : std::nullopt;
    if (!box) {
        return; // nothing of it can show
    }
    if (elementPool() == nullptr) {
        stats.count(parent.knockout ? Approximation::KnockoutGroup : Approximation::BlendMode);
        return;
    }
    std::shared_ptr<OffscreenRaster> pool = parent.elementPool;
    const ClipStack clip = parent.clip;
    pool->clear(*box);
    const double opacity =
        (paintingStroke ? state->getStrokeOpacity() : state->getFillOpacity()) * groupOpacity();
    Target::Element element{*box, mode, parent.knockout, opacity, pool, nullptr, 1.0, 1.0};
    if (element.knockout) {
        // Drawn at full opacity, the element's alpha is its shape, even
        // where its opacity is 0 (a knockout group's way to cut a hole).
        element.state = state;
        element.fillOpacity = state->getFillOpacity();
        element.strokeOpacity = state->getStrokeOpacity();
        state->setFillOpacity(1.0);
        state->setStrokeOpacity(1.0);
    }
    const Affine base = Affine::then(parent.base, surfaceToDevice());
    const std::vector<SavedLevel> levels = parent.levels;
    const std::optional<GfxRGB> uncolored = parent.uncolored;
    const int antialias = parent.antialias;
    const std::size_t meshLevel = parent.meshLevel;
    Core::SmartPtr<Drawing::IOutputContext> context = pool->context();
    const int drawnAntialias =
        meshLevel != 0 ? static_cast<int>(Drawing::DrawingProperty::AntiAliasingOff) : antialias;
    if (drawnAntialias != Drawing::DrawingProperty::AntiAliasingDefault) {
        context->setProperty(
            Drawing::DrawingProperty{Drawing::DrawingProperty::AntiAliasing, drawnAntialias});
    }
    pushTarget(context, base, 1.0, 1.0, whole.width, whole.height);
    Target& t = target();
    t.levels = levels;
    t.uncolored = uncolored;
    t.antialias = antialias;
    t.meshLevel = meshLevel;
    // The element is drawn under its target's clip (the pool has the
    // target's pixel grid), and only in its box, the part cleared and read.
    t.clip = clip;
    t.clip.addBox(
        Box{box->x0 - 0.5, box->y0 - 0.5, box->x0 + box->width - 0.5, box->y0 + box->height - 0.5});
    t.element = element;
    syncClip();
}

void ReplayOutputDev::settleElement(GfxState* state) {
    if (targets.size() < 2 || !target().element) {
        return;
    }
    const Target::Element element = *target().element;
    GfxState* const current = currentState;
    popTarget();
    currentState = current;
    if (element.state != nullptr && element.state == state) {
        state->setFillOpacity(element.fillOpacity);
        state->setStrokeOpacity(element.strokeOpacity);
    }
    Target& t = target();
    if (!t.raster) {
        return;
    }
    const std::vector<std::uint8_t> drawn = element.pool->premultiplied(element.box);
    const std::vector<std::uint8_t> under = t.raster->premultiplied(element.box);
    t.raster->write(element.box, element.knockout ? knockOut(drawn, element.opacity, under)
                                                  : blendOnto(element.mode, drawn, under));
    countComposite(element.knockout, element.box.area());
}

void ReplayOutputDev::noteOpacity(GfxState* state) {
    currentState = state;
    if (!targets.empty() && target().element && target().element->state == state) {
        target().element->fillOpacity = state->getFillOpacity();
        target().element->strokeOpacity = state->getStrokeOpacity();
    }
}

void ReplayOutputDev::startBlendPage(int pageNum, double width, double height) {
    blendPage = false;
    Page* page = doc->getPage(pageNum);
    if (page == nullptr) {
        return;
    }
    const Object contents = page->getContents();
    if (!contentUsesBlendModes(doc->getXRef(), contents, page->getResourceDict())) {
        return;
    }
    const std::optional<PixelBox> box = reachablePixels(
        Box{0.0, 0.0, width * settings.pixelsPerUnitX, height * settings.pixelsPerUnitY});
    if (box && pushRasterBox(*box, settings.antialias)) {
        blendPage = true;
        ++stats.blendPages;
    }
}

} // namespace PdfRender
