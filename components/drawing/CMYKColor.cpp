#include "Drawing/Color.h"

#include <cmath>

namespace Drawing {

namespace {

// A component on the 0 to 255 scale as a byte: clamped into the range (NaN
// counts as no ink) and truncated toward zero, the same rounding the output
// library applies when it converts CMYK components itself.
std::uint8_t toByte(double component) {
    if (!(component > 0.0)) {
        return 0;
    }
    if (component >= 255.0) {
        return 255;
    }
    return static_cast<std::uint8_t>(component);
}

} // namespace

CMYKColor::CMYKColor(double cyan, double magenta, double yellow, double black)
    : c(cyan), m(magenta), y(yellow), k(black) {}
CMYKColor::~CMYKColor() = default;

Core::SmartPtr<ColorSpace> CMYKColor::getColorSpace() const {
    return ColorSpace::cmyk();
}

Core::SmartPtr<Color> CMYKColor::clone() const {
    return Core::makeSmart<CMYKColor>(c, m, y, k);
}

Core::SmartPtr<RGBColor> CMYKColor::toRGB() const {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    Color::CMYKtoRGB(toByte(c), toByte(m), toByte(y), toByte(k), r, g, b);
    return Core::makeSmart<RGBColor>(r, g, b);
}

float CMYKColor::getLuminance() const {
    return toRGB()->getLuminance();
}

bool CMYKColor::equals(const Color& other) const {
    const auto* cmyk = dynamic_cast<const CMYKColor*>(&other);
    return cmyk != nullptr && cmyk->c == c && cmyk->m == m && cmyk->y == y && cmyk->k == k;
}

} // namespace Drawing
