// Radial gradient fills on GDI+ path gradient brushes: an ellipse path large
// enough to cover the shape's bounds, with the stops squeezed into the part
// of it that the gradient's own ellipse takes.
#include "Core/Exception.h"
#include "graphics/GradientGeometry.h"
#include "graphics/GradientStops.h"
#include "graphics/GraphicsOutputContext.h"

#include <algorithm>
#include <cmath>

namespace Drawing::GDIPLUS {

AutoPtr<Gdiplus::Brush>
GraphicsOutputContext::getRadialGradientBrush(SmartPtr<Drawing::RadialGradientBrush> brush,
                                              const Drawing::RectF& bounds) {
    if (!brush) {
        Core::raise(Core::NullPointerException(), "GraphicsOutputContext", __LINE__);
    }
    const Core::Vector<Drawing::StopPoint>& stops = brush->stops;
    const int n = stops.size();
    auto solid = [](const Gdiplus::Color& colour) {
        return AutoPtr<Gdiplus::Brush>(new Gdiplus::SolidBrush(colour), Core::Ownership::Owned);
    };
    if (n == 0) {
        return solid(Gdiplus::Color(0x00FFFFFFu));
    }
    const Gdiplus::Color first = convertColor(stops[0].color, stops[0].opacity);
    if (n == 1) {
        return solid(first);
    }
    const Gdiplus::Color last = convertColor(stops[n - 1].color, stops[n - 1].opacity);

    Drawing::PointF centre(brush->cx, brush->cy);
    float rx = brush->r;
    float ry = brush->r;
    if (brush->units == Drawing::GradientUnitsObjectBoundingBox) {
        centre = Drawing::PointF(bounds.x + brush->cx * bounds.width,
                                 bounds.y + brush->cy * bounds.height);
        rx = 0.5f * brush->r * bounds.width;
        ry = 0.5f * brush->r * bounds.height;
    }
    const Drawing::Matrix& matrix = brush->getMatrix();
    if (!matrix.isIdentity()) {
        // The centre moves with the whole matrix; the radii take its x and y
        // scales only, so rotation and shear do not turn the ellipse.
        matrix.transformPoint(centre);
        rx = std::fabs(rx * matrix.getScaleX());
        ry = std::fabs(ry * matrix.getScaleY());
    }

    // A radius that vanishes in one direction alone flattens the gradient to a
    // line, and empty bounds leave nothing to cover: everything is then past
    // the last stop, so the last colour fills it all.
    const std::optional<CoveringEllipse> covering = coveringEllipse(centre, rx, ry, bounds);
    if (!covering) {
        return solid(last);
    }
    const double ex = covering->ex;
    const double ey = covering->ey;

    Gdiplus::GraphicsPath outline(Gdiplus::FillModeAlternate);
    outline.AddEllipse(static_cast<REAL>(static_cast<double>(centre.x) - ex),
                       static_cast<REAL>(static_cast<double>(centre.y) - ey),
                       static_cast<REAL>(2.0 * ex), static_cast<REAL>(2.0 * ey));

    // GDI+ counts blend positions from the outline (0) to the centre (1), so
    // the stops go in reverse order.
    PresetBlend blend;
    blend.positions.push_back(0.0f);
    blend.colors.push_back(last);
    for (int i = n - 1; i >= 0; --i) {
        const double offset = stops[i].offset;
        blend.positions.push_back(static_cast<REAL>(1.0 - offset * static_cast<double>(rx) / ex));
        blend.colors.push_back(convertColor(stops[i].color, stops[i].opacity));
    }
    blend.positions.push_back(1.0f);
    blend.colors.push_back(first);

    auto* gradient = new Gdiplus::PathGradientBrush(&outline);
    AutoPtr<Gdiplus::Brush> result(gradient, Core::Ownership::Owned);
    gradient->SetCenterPoint(Gdiplus::PointF(centre.x, centre.y));
    gradient->SetInterpolationColors(blend.colors.data(), blend.positions.data(), blend.count());
    return result;
}

} // namespace Drawing::GDIPLUS
