// Linear gradient fills on GDI+ linear gradient brushes, which know neither
// bounding-box units nor a pad spread: both are emulated here.
#include "Core/Exception.h"
#include "graphics/GradientStops.h"
#include "graphics/GraphicsOutputContext.h"

#include <array>
#include <cmath>

namespace Drawing::GDIPLUS {

namespace {

using Drawing::PointF;

float distance(const PointF& a, const PointF& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The line through p1 and p2 stretched so that S..E covers bounds, for the
// pad spread: beyond the vector the first and last stop colours continue.
void stretchOverBounds(const PointF& p1, const PointF& p2, const Drawing::RectF& bounds, PointF& s,
                       PointF& e) {
    if (std::trunc(p1.x) == std::trunc(p2.x)) {
        // Taken as exactly vertical at x1.
        s = PointF(p1.x, std::min(p1.y, bounds.y));
        e = PointF(p1.x, std::max(p2.y, bounds.getBottom()));
        if (p2.y < p1.y) {
            std::swap(s.y, e.y);
        }
        return;
    }
    if (std::trunc(p1.y) == std::trunc(p2.y)) {
        s = PointF(std::min(p1.x, bounds.x), p1.y);
        e = PointF(std::max(p2.x, bounds.getRight()), p1.y);
        if (p2.x < p1.x) {
            std::swap(s.x, e.x);
        }
        return;
    }
    // Where the line meets the lines of the four sides, A left, B top, C
    // bottom, D right; neither difference is 0 here.
    const float k = (p1.y - p2.y) / (p1.x - p2.x);
    const float left = bounds.x, top = bounds.y;
    const float right = bounds.getRight(), bottom = bounds.getBottom();
    const std::array<PointF, 4> meets = {
        PointF(left, p1.y + k * (left - p1.x)),
        PointF(p1.x + (top - p1.y) / k, top),
        PointF(p1.x + (bottom - p1.y) / k, bottom),
        PointF(right, p1.y + k * (right - p1.x)),
    };
    const PointF centre(bounds.x + 0.5f * bounds.width, bounds.y + 0.5f * bounds.height);
    // S: the farthest from the centre, the first on ties.
    std::size_t start = 0;
    for (std::size_t i = 1; i < meets.size(); ++i) {
        if (distance(meets[i], centre) > distance(meets[start], centre)) {
            start = i;
        }
    }
    // E: the farthest of the points not at S's place, the last on ties.
    std::size_t end = meets.size();
    for (std::size_t i = 0; i < meets.size(); ++i) {
        if (meets[i] == meets[start]) {
            continue;
        }
        if (end == meets.size() || distance(meets[i], centre) >= distance(meets[end], centre)) {
            end = i;
        }
    }
    s = meets[start];
    e = end == meets.size() ? meets[start] : meets[end];
    // S lies on the side of P1.
    if (distance(p2, s) < distance(p1, s)) {
        std::swap(s, e);
    }
}

} // namespace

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

    std::array<PointF, 2> points = {PointF(brush->x1, brush->y1), PointF(brush->x2, brush->y2)};
    float sx = 1.0f;
    float sy = 1.0f;
    if (brush->units == Drawing::GradientUnitsObjectBoundingBox) {
        for (PointF& p : points) {
            p = PointF(bounds.x + p.x * bounds.width, bounds.y + p.y * bounds.height);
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
    const PointF p1 = points[0];
    const PointF p2 = points[1];

    PresetBlend blend;
    blend.positions.push_back(0.0f);
    blend.colors.push_back(convertColor(stops[0].color, stops[0].opacity));
    for (const Drawing::StopPoint& stop : stops) {
        blend.positions.push_back(stop.offset);
        blend.colors.push_back(convertColor(stop.color, stop.opacity));
    }
    blend.positions.push_back(1.0f);
    blend.colors.push_back(blend.colors.back());

    PointF s = p1;
    PointF e = p2;
    if (brush->spreadMethod == Drawing::GradientSpreadPad) {
        stretchOverBounds(p1, p2, bounds, s, e);
        const float m = distance(p1, p2);
        const float o = distance(p1, s);
        const float q = distance(e, s);
        if (!(q == m && o == 0.0f)) {
            for (std::size_t i = 1; i + 1 < blend.positions.size(); ++i) {
                blend.positions[i] = (o + m * blend.positions[i]) / q;
            }
        }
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
