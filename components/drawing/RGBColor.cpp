#include "Drawing/Color.h"

namespace Drawing {

RGBColor::RGBColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
    : r(red), g(green), b(blue) {}
RGBColor::~RGBColor() = default;

Core::SmartPtr<ColorSpace> RGBColor::getColorSpace() const {
    return ColorSpace::rgb();
}

Core::SmartPtr<Color> RGBColor::clone() const {
    return Core::makeSmart<RGBColor>(r, g, b);
}

// A new object: the caller may keep or change it without touching this color.
Core::SmartPtr<RGBColor> RGBColor::toRGB() const {
    return Core::makeSmart<RGBColor>(r, g, b);
}

// Rec. 601 luma weights on the stored bytes (no gamma decoding).
float RGBColor::getLuminance() const {
    const double luma = 0.299 * r + 0.587 * g + 0.114 * b;
    return static_cast<float>(luma / 255.0);
}

bool RGBColor::equals(const Color& other) const {
    const auto* rgb = dynamic_cast<const RGBColor*>(&other);
    return rgb != nullptr && rgb->r == r && rgb->g == g && rgb->b == b;
}

} // namespace Drawing
