#include "Drawing/PathCommand.h"

#include "Drawing/Path.h"

#include <algorithm>

namespace Drawing {

namespace {

// Distance of the Bezier control points from the corner's end points, as a
// fraction of the radius, for a cubic that approximates a quarter ellipse.
constexpr float kKappa = 0.5522847498f;

} // namespace

// The outline runs clockwise on screen (y down) from the top-left corner. A
// negative width or height is taken as the same rectangle measured the other
// way, so the corners and radii are computed on the normalized rectangle.
Core::SmartPtr<Path> PathCommand::rectangle(float x, float y, float w, float h, float rx,
                                            float ry) {
    if (w < 0.0f) {
        x += w;
        w = -w;
    }
    if (h < 0.0f) {
        y += h;
        h = -h;
    }
    Core::SmartPtr<Path> path(new Path());
    const float right = x + w;
    const float bottom = y + h;
    if (!(rx > 0.0f && ry > 0.0f)) { // zero, negative or NaN radii give square corners
        path->moveTo(x, y).lineTo(right, y).lineTo(right, bottom).lineTo(x, bottom).close();
        return path;
    }
    rx = std::min(rx, 0.5f * w);
    ry = std::min(ry, 0.5f * h);
    const float cx = kKappa * rx;
    const float cy = kKappa * ry;
    path->moveTo(x + rx, y)
        .lineTo(right - rx, y)
        .curveTo(right - rx + cx, y, right, y + ry - cy, right, y + ry)
        .lineTo(right, bottom - ry)
        .curveTo(right, bottom - ry + cy, right - rx + cx, bottom, right - rx, bottom)
        .lineTo(x + rx, bottom)
        .curveTo(x + rx - cx, bottom, x, bottom - ry + cy, x, bottom - ry)
        .lineTo(x, y + ry)
        .curveTo(x, y + ry - cy, x + rx - cx, y, x + rx, y)
        .close();
    return path;
}

} // namespace Drawing
