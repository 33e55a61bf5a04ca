// Geometry of the gradient emulations: the padded line over a shape's
// bounds and the ellipse that covers them.
#include "graphics/GradientGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace Drawing::GDIPLUS {

namespace {

using Drawing::PointF;

float distance(const PointF& a, const PointF& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The line through p1 and p2 stretched so that S..E covers bounds, for the
// pad spread: beyond the vector the first and last stop colours continue.
} // namespace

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

void remapPadPositions(std::vector<float>& positions, const PointF& p1, const PointF& p2,
                       const PointF& s, const PointF& e) {
    const float m = distance(p1, p2);
    const float o = distance(p1, s);
    const float q = distance(e, s);
    if (q == m && o == 0.0f) {
        return;
    }
    for (std::size_t i = 1; i + 1 < positions.size(); ++i) {
        positions[i] = (o + m * positions[i]) / q;
    }
}

namespace {

// The largest distance from centre to a corner of bounds.
double farthestCorner(const Drawing::PointF& centre, const Drawing::RectF& bounds) {
    double d = 0.0;
    for (const float x : {bounds.x, bounds.getRight()}) {
        for (const float y : {bounds.y, bounds.getBottom()}) {
            d = std::max(d, std::hypot(static_cast<double>(x) - static_cast<double>(centre.x),
                                       static_cast<double>(y) - static_cast<double>(centre.y)));
        }
    }
    return d;
}

bool usableRadius(float r) {
    return std::isfinite(r) && r > 0.0f;
}

} // namespace

std::optional<CoveringEllipse> coveringEllipse(const PointF& centre, float rx, float ry,
                                               const Drawing::RectF& bounds) {
    const double d = farthestCorner(centre, bounds);
    CoveringEllipse covering{d, d};
    if (rx != ry) {
        if (!usableRadius(rx) || !usableRadius(ry)) {
            return std::nullopt;
        }
        if (rx > ry) {
            covering.ex = static_cast<double>(rx) * d / static_cast<double>(ry);
        } else {
            covering.ey = static_cast<double>(ry) * d / static_cast<double>(rx);
        }
    }
    if (!(covering.ex > 0.0) || !(covering.ey > 0.0) || !std::isfinite(covering.ex) ||
        !std::isfinite(covering.ey)) {
        return std::nullopt;
    }
    return covering;
}

} // namespace Drawing::GDIPLUS
