/*
 * Small factories for the demo's drawing objects: every call allocates a new object and returns it
 * in a smart pointer, and brushes and strokes get their color through rgb.
 */
#include "DemoPaint.h"

#include <cmath>
#include <numbers>

namespace Demo {

using Core::SmartPtr;

SmartPtr<Drawing::Color> rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return SmartPtr<Drawing::Color>(new Drawing::RGBColor(r, g, b));
}

SmartPtr<Drawing::Brush> solid(std::uint8_t r, std::uint8_t g, std::uint8_t b, float opacity) {
    return SmartPtr<Drawing::Brush>(new Drawing::SolidColorBrush(rgb(r, g, b), opacity));
}

SmartPtr<Drawing::Stroke> pen(std::uint8_t r, std::uint8_t g, std::uint8_t b, float width) {
    return SmartPtr<Drawing::Stroke>(new Drawing::Stroke(rgb(r, g, b), width));
}

SmartPtr<Drawing::Path> star(float cx, float cy, float radius) {
    SmartPtr<Drawing::Path> path(new Drawing::Path());
    for (int i = 0; i < 5; ++i) {
        // The first point is (cx, cy - radius), and each step adds 144 degrees, two fifths of a
        // turn: -90, 54, 198, 342, 486. Joining every second tip this way is what makes the
        // outline cross itself.
        const double angle = -std::numbers::pi / 2.0 + i * 4.0 * std::numbers::pi / 5.0;
        const auto x = static_cast<float>(static_cast<double>(cx) +
                                          static_cast<double>(radius) * std::cos(angle));
        const auto y = static_cast<float>(static_cast<double>(cy) +
                                          static_cast<double>(radius) * std::sin(angle));
        if (i == 0) {
            path->moveTo(x, y);
        } else {
            path->lineTo(x, y);
        }
    }
    path->close();
    return path;
}

} // namespace Demo
