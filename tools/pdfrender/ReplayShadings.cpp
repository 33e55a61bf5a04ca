// Axial and radial shadings. Axial ones and concentric radial ones become the
// model's gradient brushes with the stops of the shading's function; the
// extend flags that the brushes cannot express (no extension beyond a side)
// become clip paths. Other radial shadings are sampled into an image. A
// shading clipped by an outline ends in the outline's anti-aliased edge, as
// Poppler's cairo output clips (ReplayClipCoverage.cpp).
#include "ReplayOutputDev.h"

#include "ShadingStops.h"

#include "Drawing/Color.h"
#include "Drawing/DrawingProperty.h"
#include "Drawing/GradientBrush.h"
#include "Drawing/Image.h"
#include "Drawing/PathCommand.h"

#include "GfxState.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace PdfRender {

namespace {

// A user-space polygon as a surface-space model path.
Core::SmartPtr<Drawing::Path> surfacePolygon(const Polygon& polygon, const Affine& toSurface) {
    return polygonsToModelPath({polygon}, toSurface);
}

// The circle (cx, cy, r) of user space as four Bezier arcs mapped to surface.
Core::SmartPtr<Drawing::Path> surfaceCircle(double cx, double cy, double r,
                                            const Affine& toSurface) {
    constexpr double k = 0.5522847498307936; // control distance of a quarter arc
    auto path = Core::makeSmart<Drawing::Path>();
    auto pt = [&](double x, double y, float& ox, float& oy) {
        double sx = 0.0;
        double sy = 0.0;
        toSurface.apply(x, y, sx, sy);
        ox = static_cast<float>(sx);
        oy = static_cast<float>(sy);
    };
    float x0, y0, x1, y1, x2, y2, x3, y3;
    pt(cx + r, cy, x0, y0);
    path->moveTo(x0, y0);
    const double quarters[4][6] = {
        {cx + r, cy + k * r, cx + k * r, cy + r, cx, cy + r},
        {cx - k * r, cy + r, cx - r, cy + k * r, cx - r, cy},
        {cx - r, cy - k * r, cx - k * r, cy - r, cx, cy - r},
        {cx + k * r, cy - r, cx + r, cy - k * r, cx + r, cy},
    };
    for (const auto& q : quarters) {
        pt(q[0], q[1], x1, y1);
        pt(q[2], q[3], x2, y2);
        pt(q[4], q[5], x3, y3);
        path->curveTo(x1, y1, x2, y2, x3, y3);
    }
    path->close();
    return path;
}

float clampOpacity(double v) {
    return static_cast<float>(std::clamp(v, 0.0, 1.0));
}

} // namespace

void ReplayOutputDev::fillClipBounds(GfxState* state, Core::SmartPtr<Drawing::GradientBrush> brush,
                                     Core::SmartPtr<Drawing::Path> extent) {
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    state->getUserClipBBox(&x0, &y0, &x1, &y1);
    if (!(x1 > x0 && y1 > y0) || !std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) ||
        !std::isfinite(y1)) {
        return;
    }
    // Clipped by an outline, the shading ends in the outline's anti-aliased
    // edge (ReplayClipCoverage.cpp); its own extent ends on whole pixels, as
    // a gradient that does not extend ends in Poppler's cairo output. One
    // outline is filled itself, with the gradient as its brush, through the
    // rectangle part of the clip and the extent; the intersection of several
    // goes through a raster and their coverage.
    Target& t = target();
    const Core::Vector<Core::SmartPtr<Drawing::Path>> outlines = t.clip.outlinePaths();
    const bool covered = outlines.size() > 0 &&
                         t.antialias != Drawing::DrawingProperty::AntiAliasingOff &&
                         t.meshLevel == 0;
    const Affine toSurface = userToSurface(state);
    if (covered && outlines.size() == 1) {
        if (!syncClip()) {
            return;
        }
        Core::Vector<Core::SmartPtr<Drawing::Path>> clip = t.clip.boxPaths();
        if (!extent.isNull()) {
            clip.add(extent);
        }
        t.context->setClip(clip);
        t.clipSent = ~std::uint64_t{0}; // the next paint hands over the whole clip again
        brush->setMatrix(toSurface.toModel());
        t.context->setTransform(Drawing::Matrix());
        t.context->setStroke(nullptr);
        t.context->setFill(brush);
        t.context->drawPath(outlines[0]);
        return;
    }
    if (covered) {
        const Affine toDevice = userToDevice(state);
        const std::optional<PixelBox> box =
            reachablePixels(Box::transformed(Box{x0, y0, x1, y1}, toDevice));
        if (!box) {
            return;
        }
        std::optional<std::vector<std::uint8_t>> coverage = clipCoverage(*box);
        std::unique_ptr<OffscreenRaster> raster = OffscreenRaster::create(*box);
        if (coverage && raster) {
            Core::SmartPtr<Drawing::IOutputContext> context = raster->context();
            context->setStroke(nullptr);
            context->setFill(brush);
            if (extent.isNull()) {
                context->setTransform(
                    Affine::then(toDevice, Affine::translate(-box->x0, -box->y0)).toModel());
                context->drawRectangle(static_cast<float>(x0), static_cast<float>(y0),
                                       static_cast<float>(x1 - x0), static_cast<float>(y1 - y0),
                                       0.0f, 0.0f);
            } else {
                // The extent, in surface units, filled on whole pixels.
                context->setProperty(
                    Drawing::DrawingProperty{Drawing::DrawingProperty::AntiAliasing,
                                             Drawing::DrawingProperty::AntiAliasingOff});
                brush->setMatrix(toSurface.toModel());
                context->setTransform(
                    Affine::then(surfaceToDevice(), Affine::translate(-box->x0, -box->y0))
                        .toModel());
                context->drawPath(extent);
            }
            drawCoveredPixels(toStraightAlpha(raster->premultiplied()), *box, *coverage);
            return;
        }
    }
    if (!extent.isNull()) {
        t.clip.save();
        t.clip.addPath(extent);
    }
    if (syncClip()) {
        t.context->setTransform(toSurface.toModel());
        t.context->setStroke(nullptr);
        t.context->setFill(brush);
        t.context->drawRectangle(static_cast<float>(x0), static_cast<float>(y0),
                                 static_cast<float>(x1 - x0), static_cast<float>(y1 - y0), 0.0f,
                                 0.0f);
    }
    if (!extent.isNull()) {
        t.clip.restore();
    }
}

bool ReplayOutputDev::axialShadedFill(GfxState* state, GfxAxialShading* shading, double, double) {
    if (targets.empty() || muted > 0 || maskedPatternFill) {
        return true;
    }
    return fillAxial(state, shading);
}

bool ReplayOutputDev::fillAxial(GfxState* state, GfxAxialShading* shading) {
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    shading->getCoords(&x0, &y0, &x1, &y1);
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double length = std::hypot(dx, dy);
    if (!std::isfinite(length) || length < 1e-9) {
        return false; // degenerate: Poppler paints it its own way
    }
    const std::vector<ColorStop> stops = shadingStops(*shading);
    if (stops.empty()) {
        return false;
    }
    if (!beginPaint(state)) {
        return true;
    }
    const double opacity = state->getFillOpacity() * groupOpacity();
    auto brush = Core::makeSmart<Drawing::LinearGradientBrush>(
        static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1),
        static_cast<float>(y1), Drawing::GradientUnitsUserSpace, Drawing::GradientSpreadPad);
    for (const ColorStop& s : stops) {
        brush->addStop(static_cast<float>(s.offset),
                       Core::makeSmart<Drawing::RGBColor>(s.r, s.g, s.b), clampOpacity(opacity));
    }

    // No extension beyond a side: clip to the half plane (or the band) of
    // the points whose projection lies on the vector's side.
    const bool clipBand = !shading->getExtend0() || !shading->getExtend1();
    Core::SmartPtr<Drawing::Path> extent;
    if (clipBand) {
        double cx0 = 0.0, cy0 = 0.0, cx1 = 0.0, cy1 = 0.0;
        state->getUserClipBBox(&cx0, &cy0, &cx1, &cy1);
        const double reach = std::hypot(cx1 - cx0, cy1 - cy0) + std::hypot(cx0 - x0, cy0 - y0) +
                             std::hypot(cx1 - x0, cy1 - y0) + length;
        const double ux = dx / length;
        const double uy = dy / length;
        const double nx = -uy * reach;
        const double ny = ux * reach;
        const double start = shading->getExtend0() ? -reach : 0.0;
        const double end = shading->getExtend1() ? length + reach : length;
        const Polygon band{{x0 + ux * start + nx, y0 + uy * start + ny},
                           {x0 + ux * end + nx, y0 + uy * end + ny},
                           {x0 + ux * end - nx, y0 + uy * end - ny},
                           {x0 + ux * start - nx, y0 + uy * start - ny}};
        extent = surfacePolygon(band, userToSurface(state));
    }
    fillClipBounds(state, brush, extent);
    ++stats.gradients;
    return true;
}

bool ReplayOutputDev::radialShadedFill(GfxState* state, GfxRadialShading* shading, double, double) {
    if (targets.empty() || muted > 0 || maskedPatternFill) {
        return true;
    }
    double x0 = 0.0, y0 = 0.0, r0 = 0.0, x1 = 0.0, y1 = 0.0, r1 = 0.0;
    shading->getCoords(&x0, &y0, &r0, &x1, &y1, &r1);
    const double scale = std::max({std::fabs(r0), std::fabs(r1), 1e-9});
    if (std::hypot(x1 - x0, y1 - y0) <= 1e-6 * scale) {
        return fillRadialGradient(state, shading);
    }
    return fillRadialSampled(state, shading);
}

bool ReplayOutputDev::fillRadialGradient(GfxState* state, GfxRadialShading* shading) {
    double x0 = 0.0, y0 = 0.0, r0 = 0.0, x1 = 0.0, y1 = 0.0, r1 = 0.0;
    shading->getCoords(&x0, &y0, &r0, &x1, &y1, &r1);
    const double outer = std::max(r0, r1);
    if (!(outer > 0.0) || !std::isfinite(outer) || r0 < 0.0 || r1 < 0.0) {
        return true; // nothing to paint
    }
    const std::vector<ColorStop> stops = shadingStops(*shading);
    if (stops.empty()) {
        return false;
    }
    if (!beginPaint(state)) {
        return true;
    }
    const float opacity = clampOpacity(state->getFillOpacity() * groupOpacity());
    // Stop offsets run from the centre (0) to the outer circle (1): a stop at
    // shading parameter s lies on the circle of radius r0 + s (r1 - r0).
    std::vector<ColorStop> radial;
    for (const ColorStop& s : stops) {
        ColorStop c = s;
        c.offset = (r0 + s.offset * (r1 - r0)) / outer;
        radial.push_back(c);
    }
    if (r1 < r0) {
        std::reverse(radial.begin(), radial.end());
    }
    const bool innerIsStart = r0 <= r1;
    const bool extendInner = innerIsStart ? shading->getExtend0() : shading->getExtend1();
    const bool extendOuter = innerIsStart ? shading->getExtend1() : shading->getExtend0();
    auto brush = Core::makeSmart<Drawing::RadialGradientBrush>(
        static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(outer),
        Drawing::GradientUnitsUserSpace, Drawing::GradientSpreadPad);
    const ColorStop& first = radial.front();
    if (first.offset > 0.0) {
        // Inside the inner circle: its color when extended, nothing otherwise.
        const float a = extendInner ? opacity : 0.0f;
        brush->addStop(0.0f, Core::makeSmart<Drawing::RGBColor>(first.r, first.g, first.b), a);
        if (!extendInner) {
            brush->addStop(static_cast<float>(first.offset),
                           Core::makeSmart<Drawing::RGBColor>(first.r, first.g, first.b), 0.0f);
        }
    }
    for (const ColorStop& s : radial) {
        brush->addStop(static_cast<float>(s.offset),
                       Core::makeSmart<Drawing::RGBColor>(s.r, s.g, s.b), opacity);
    }
    fillClipBounds(state, brush,
                   extendOuter ? Core::SmartPtr<Drawing::Path>()
                               : surfaceCircle(x0, y0, outer, userToSurface(state)));
    ++stats.gradients;
    return true;
}

// Bytes of samples drawn at once by fillRadialSampled.
constexpr int kBandBytes = 256 * 1024;

bool ReplayOutputDev::fillRadialSampled(GfxState* state, GfxRadialShading* shading) {
    if (!beginPaint(state)) {
        return true;
    }
    double x0 = 0.0, y0 = 0.0, r0 = 0.0, x1 = 0.0, y1 = 0.0, r1 = 0.0;
    shading->getCoords(&x0, &y0, &r0, &x1, &y1, &r1);
    const Affine toDevice = userToDevice(state);
    const std::optional<Affine> deviceToUser = toDevice.inverse();
    if (!deviceToUser) {
        return true;
    }
    // The device pixels of the clip's bounds.
    double bx0 = 0.0, by0 = 0.0, bx1 = 0.0, by1 = 0.0;
    state->getClipBBox(&bx0, &by0, &bx1, &by1);
    const Box clipDevice =
        Box::transformed(Box{bx0, by0, bx1, by1}, Affine::then(target().base, surfaceToDevice()));
    const Box limit = Box::transformed(target().clip.boxBounds(), surfaceToDevice());
    const Box area = Box::intersection(clipDevice, limit);
    if (area.isEmpty()) {
        return true;
    }
    const int px0 = static_cast<int>(std::floor(area.x0));
    const int py0 = static_cast<int>(std::floor(area.y0));
    // Pixel n spans [n - 0.5, n + 0.5]: one more reaches the area's far edge.
    int width = static_cast<int>(std::ceil(area.x1)) - px0 + 1;
    int height = static_cast<int>(std::ceil(area.y1)) - py0 + 1;
    // Sample coarser for very large areas: at most 16 million samples.
    double step = 1.0;
    while (static_cast<double>(width) * height / (step * step) > 16e6) {
        step *= 2.0;
    }
    const int w = std::max(1, static_cast<int>(std::ceil(width / step)));
    const int h = std::max(1, static_cast<int>(std::ceil(height / step)));

    // The colors along s in [0, 1], looked up per sample.
    constexpr int kTable = 1024;
    std::vector<std::array<std::uint8_t, 3>> table(kTable);
    const double t0 = shading->getDomain0();
    const double t1 = shading->getDomain1();
    for (int i = 0; i < kTable; ++i) {
        GfxColor color;
        for (GfxColorComp& c : color.c) {
            c = 0;
        }
        shading->getColor(t0 + (t1 - t0) * i / (kTable - 1), &color);
        GfxRGB rgb;
        shading->getColorSpace()->getRGB(&color, &rgb);
        table[static_cast<std::size_t>(i)] = {colToByte(rgb.r), colToByte(rgb.g), colToByte(rgb.b)};
    }
    const std::uint8_t alpha = static_cast<std::uint8_t>(
        std::lround(std::clamp(state->getFillOpacity() * groupOpacity(), 0.0, 1.0) * 255.0));
    const bool extend0 = shading->getExtend0();
    const bool extend1 = shading->getExtend1();
    const double cdx = x1 - x0;
    const double cdy = y1 - y0;
    const double dr = r1 - r0;
    const double a = cdx * cdx + cdy * cdy - dr * dr;

    // One row of samples, j counted from the top of the area.
    auto sampleRow = [&](int j, std::uint8_t* row) {
        for (int i = 0; i < w; ++i) {
            double ux = 0.0;
            double uy = 0.0;
            deviceToUser->apply(px0 + i * step, py0 + j * step, ux, uy);
            const double pdx = ux - x0;
            const double pdy = uy - y0;
            const double b = pdx * cdx + pdy * cdy + r0 * dr;
            const double c = pdx * pdx + pdy * pdy - r0 * r0;
            // The largest s with r(s) >= 0 on a circle through the point.
            double candidates[2];
            int count = 0;
            if (std::fabs(a) < 1e-12) {
                if (std::fabs(b) > 1e-12) {
                    candidates[count++] = c / (2.0 * b);
                }
            } else {
                const double disc = b * b - a * c;
                if (disc >= 0.0) {
                    const double root = std::sqrt(disc);
                    candidates[count++] = (b + root) / a;
                    candidates[count++] = (b - root) / a;
                    if (candidates[1] > candidates[0]) {
                        std::swap(candidates[0], candidates[1]);
                    }
                }
            }
            bool found = false;
            double s = 0.0;
            for (int k = 0; k < count && !found; ++k) {
                const double sk = candidates[k];
                if (r0 + sk * dr < 0.0) {
                    continue;
                }
                if ((sk >= 0.0 && sk <= 1.0) || (sk < 0.0 && extend0) || (sk > 1.0 && extend1)) {
                    s = std::clamp(sk, 0.0, 1.0);
                    found = true;
                }
            }
            if (!found) {
                continue; // stays transparent
            }
            const auto& rgb = table[static_cast<std::size_t>(std::lround(s * (kTable - 1)))];
            row[4 * i] = rgb[2];
            row[4 * i + 1] = rgb[1];
            row[4 * i + 2] = rgb[0];
            row[4 * i + 3] = alpha;
        }
    };
    // Samples one to one with device pixels are drawn in bands of rows, each
    // on whole pixels, so that the page never holds a second page-sized
    // image; coarser samples are drawn as one image, whose scaling would
    // soften the edges between bands.
    const int bandRows = step == 1.0 ? std::max(1, kBandBytes / (w * 4)) : h;
    // Samples one to one with device pixels get the anti-aliased edge of
    // the clip's outlines (a ball shading clipped to its circle).
    const bool coveredEdges = step == 1.0 && target().clip.outlinePaths().size() > 0;
    Drawing::IOutputContext& context = *target().context;
    for (int top = 0; top < h; top += bandRows) {
        const int rows = std::min(bandRows, h - top);
        Core::ByteArray pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(rows) * 4);
        for (int j = 0; j < rows; ++j) {
            sampleRow(top + j, pixels.ptr() + static_cast<std::size_t>(j) * w * 4);
        }
        if (coveredEdges) {
            const PixelBox band{px0, py0 + top, w, rows};
            const std::optional<std::vector<std::uint8_t>> coverage = clipCoverage(band);
            if (coverage) {
                drawCoveredPixels(std::move(pixels), band, *coverage);
                continue;
            }
        }
        if (!syncClip()) {
            return true;
        }
        // Sample (i, j) covers device pixels from (px0 + i * step, py0 + j * step).
        const Affine imageToSurface = Affine::then(
            Affine::then(Affine::scale(step, step), Affine::translate(px0, py0 + top * step)),
            Affine::scale(1.0 / target().pixelsX, 1.0 / target().pixelsY));
        auto model = Core::makeSmart<Drawing::Image>(w, rows, pixels, Drawing::ColorSpace::rgb());
        context.setTransform(imageToSurface.toModel());
        context.drawImage(model, 0.0f, 0.0f, static_cast<float>(w), static_cast<float>(rows), 0);
    }
    ++stats.rasterShadings;
    return true;
}

} // namespace PdfRender
