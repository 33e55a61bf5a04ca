// Linear gradient fills on GDI+ linear gradient brushes, which know neither
// bounding-box units nor a pad spread: both are emulated here.
#include "Core/Exception.h"
#include "graphics/GradientGeometry.h"
#include "graphics/GradientStops.h"
#include "graphics/GraphicsOutputContext.h"

#include <array>
#include <cmath>

namespace Drawing::GDIPLUS {

AutoPtr<Gdiplus::Brush>
GraphicsOutputContext::getLinearGradientBrush(SmartPtr<Drawing::LinearGradientBrush> brush,
                                              const Drawing::RectF& bounds) {
    if (!brush) {
        Core::raise(Core::NullPointerException(), "GraphicsOutputContext", __LINE__);
    }
    const Core::Vector<Drawing::StopPoint>& stops = brush->stops;
    const int n = stops.size();
    if (n == 0) {
        return AutoPtr<Gdiplus::Brush>(new Gdiplus::SolidBrush(Gdiplus::Color(0x00FFFFFFu)),
                                       Core::Ownership::Owned);
    }
    if (n == 1) {
        return AutoPtr<Gdiplus::Brush>(
            new Gdiplus::SolidBrush(convertColor(stops[0].color, stops[0].opacity)),
            Core::Ownership::Owned);
    }

    std::array<Drawing::PointF, 2> points = {Drawing::PointF(brush->x1, brush->y1),
                                             Drawing::PointF(brush->x2, brush->y2)};
    float sx = 1.0f;
    float sy = 1.0f;
    if (brush->units == Drawing::GradientUnitsObjectBoundingBox) {
        for (Drawing::PointF& p : points) {
            p = Drawing::PointF(bounds.x + p.x * bounds.width, bounds.y + p.y * bounds.height);
        }
        // A diagonal vector over a box that is not square: draw it over a
        // square and squeeze the square back onto the box, so that the bands
        // run parallel to the box's other diagonal.
        if (points[0].x != points[1].x && points[0].y != points[1].y &&
            brush->getMatrix().isIdentity()) {
            const float dx = points[1].x - points[0].x;
            const float dy = points[1].y - points[0].y;
            const float m = std::max(dx, dy);
            sx = dx / m;
            sy = dy / m;
            points[1].x = bounds.x + m;
            points[1].y = bounds.y + std::max(points[1].x - points[0].x, dy);
        }
    }
    brush->getMatrix().transformPoints(points.data(), 2);
    const Drawing::PointF p1 = points[0];
    const Drawing::PointF p2 = points[1];

    PresetBlend blend;
    blend.positions.push_back(0.0f);
    blend.colors.push_back(convertColor(stops[0].color, stops[0].opacity));
    for (const Drawing::StopPoint& stop : stops) {
        blend.positions.push_back(stop.offset);
        blend.colors.push_back(convertColor(stop.color, stop.opacity));
    }
    blend.positions.push_back(1.0f);
    blend.colors.push_back(blend.colors.back());

    Drawing::PointF s = p1;
    Drawing::PointF e = p2;
    if (brush->spreadMethod == Drawing::GradientSpreadPad) {
        stretchOverBounds(p1, p2, bounds, s, e);
        remapPadPositions(blend.positions, p1, p2, s, e);
    }

    auto* gradient =
        new Gdiplus::LinearGradientBrush(Gdiplus::PointF(s.x, s.y), Gdiplus::PointF(e.x, e.y),
                                         blend.colors.front(), blend.colors.back());
    AutoPtr<Gdiplus::Brush> result(gradient, Core::Ownership::Owned);
    // A blend GDI+ refuses leaves the two-colour gradient from first to last.
    gradient->SetInterpolationColors(blend.colors.data(), blend.positions.data(), blend.count());
    if (brush->spreadMethod == Drawing::GradientSpreadReflect) {
        gradient->SetWrapMode(Gdiplus::WrapModeTileFlipX);
    }
    if (sx != 1.0f || sy != 1.0f) {
        gradient->TranslateTransform(-s.x, -s.y, Gdiplus::MatrixOrderAppend);
        gradient->ScaleTransform(sx, sy, Gdiplus::MatrixOrderAppend);
        gradient->TranslateTransform(s.x, s.y, Gdiplus::MatrixOrderAppend);
    }
    return result;
}

} // namespace Drawing::GDIPLUS
