/*
 * Holds points, sizes and rectangles as values that start at zero and compare field by field; a
 * rectangle stores origin and size and computes its far edges on demand.
 */
#pragma once

namespace Drawing {

// Plain single-precision geometry values of the drawing model.
struct PointF {
    float x = 0.0f;
    float y = 0.0f;

    PointF() = default;
    PointF(float px, float py) : x(px), y(py) {}
    friend bool operator==(const PointF&, const PointF&) = default;
};

struct SizeF {
    float width = 0.0f;
    float height = 0.0f;

    SizeF() = default;
    SizeF(float w, float h) : width(w), height(h) {}
    friend bool operator==(const SizeF&, const SizeF&) = default;
};

struct RectF {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    RectF() = default;
    RectF(float px, float py, float w, float h) : x(px), y(py), width(w), height(h) {}

    float getX() const { return x; }
    float getY() const { return y; }
    float getWidth() const { return width; }
    float getHeight() const { return height; }
    float getRight() const { return x + width; }
    float getBottom() const { return y + height; }
    // The negated test makes a NaN width or height count as empty, like zero and negative ones.
    bool isEmpty() const { return !(width > 0.0f && height > 0.0f); }
    // Moves every edge inwards by dx (left and right) and dy (top and bottom).
    void deflate(float dx, float dy) {
        // The origin moves by dx, so the width must lose 2 * dx: x 0, width 10, dx 2 gives x 2,
        // width 6, right edge 8. With dx 6 the width is -2, which isEmpty reports.
        x += dx;
        y += dy;
        width -= 2.0f * dx;
        height -= 2.0f * dy;
    }
    friend bool operator==(const RectF&, const RectF&) = default;
};

} // namespace Drawing
