// Lines, rectangles, ellipses and paths: fill with the current fill's brush,
// then outline with the current stroke's pen, inside one drawing frame.
#include "graphics/DrawingFrame.h"

namespace Drawing::GDIPLUS {

void GraphicsOutputContext::drawLine(float x1, float y1, float x2, float y2) {
    const AutoPtr<Gdiplus::Pen> pen = getGStroke();
    if (!pen.isUsable()) {
        return;
    }
    DrawingFrame frame(*this);
    if (!frame) {
        return;
    }
    frame.surface().DrawLine(pen.get(), x1, y1, x2, y2);
}

void GraphicsOutputContext::drawRectangle(float x, float y, float width, float height, float,
                                          float) {
    paintBox(Drawing::RectF(x, y, width, height), BoxShape::Rectangle);
}

void GraphicsOutputContext::drawEllipse(float cx, float cy, float rx, float ry) {
    paintBox(Drawing::RectF(cx - rx, cy - ry, 2.0f * rx, 2.0f * ry), BoxShape::Ellipse);
}

// The box is also the bounds the brush is built for.
void GraphicsOutputContext::paintBox(const Drawing::RectF& box, BoxShape shape) {
    const AutoPtr<Gdiplus::Brush> brush = getGBrush(box);
    const AutoPtr<Gdiplus::Pen> pen = getGStroke();
    if (!brush.isUsable() && !pen.isUsable()) {
        return;
    }
    DrawingFrame frame(*this);
    if (!frame) {
        return;
    }
    Gdiplus::Graphics& surface = frame.surface();
    if (brush.isUsable()) {
        if (shape == BoxShape::Rectangle) {
            surface.FillRectangle(brush.get(), box.x, box.y, box.width, box.height);
        } else {
            surface.FillEllipse(brush.get(), box.x, box.y, box.width, box.height);
        }
    }
    if (pen.isUsable()) {
        if (shape == BoxShape::Rectangle) {
            surface.DrawRectangle(pen.get(), box.x, box.y, box.width, box.height);
        } else {
            surface.DrawEllipse(pen.get(), box.x, box.y, box.width, box.height);
        }
    }
}

void GraphicsOutputContext::drawPath(SmartPtr<Drawing::Path> path) {
    // Only gradients depend on the bounds, so only they pay for computing them
    // (and only they meet a null path here, which throws).
    Drawing::RectF bounds;
    if (fill && (fill->getBrushType() == Drawing::Brush::LinearGradient ||
                 fill->getBrushType() == Drawing::Brush::RadialGradient)) {
        bounds = path->getBoundingBox();
    }
    const AutoPtr<Gdiplus::Brush> brush = getGBrush(bounds);
    const AutoPtr<Gdiplus::Pen> pen = getGStroke();
    if (!brush.isUsable() && !pen.isUsable()) {
        return;
    }
    DrawingFrame frame(*this);
    if (!frame) {
        return;
    }
    std::list<AutoPtr<Gdiplus::GraphicsPath>> paths;
    transformPath(path, paths);
    for (const AutoPtr<Gdiplus::GraphicsPath>& converted : paths) {
        if (brush.isUsable()) {
            frame.surface().FillPath(brush.get(), converted.get());
        }
        if (pen.isUsable()) {
            frame.surface().DrawPath(pen.get(), converted.get());
        }
    }
}

} // namespace Drawing::GDIPLUS
