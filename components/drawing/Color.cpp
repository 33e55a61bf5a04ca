#include "Drawing/Color.h"

namespace Drawing {

Color::~Color() = default;

namespace {

// Ink coverage removed from white: (255 - ink) * (255 - black) / 255, rounded
// to the nearest byte. The product is below 2^16, and a quotient by 255 never
// ends in exactly one half, so adding 127 before the integer division rounds.
std::uint8_t remaining(std::uint8_t ink, std::uint8_t black) {
    const int product = (255 - ink) * (255 - black);
    return static_cast<std::uint8_t>((product + 127) / 255);
}

} // namespace

void Color::CMYKtoRGB(std::uint8_t c, std::uint8_t m, std::uint8_t y, std::uint8_t k,
                      std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
    r = remaining(c, k);
    g = remaining(m, k);
    b = remaining(y, k);
}

bool Color::compare(const Core::SmartPtr<Color>& a, const Core::SmartPtr<Color>& b) {
    if (a.get() == b.get()) {
        return true; // the same object, or two nulls
    }
    if (a.isNull() || b.isNull()) {
        return false;
    }
    const Core::SmartPtr<ColorSpace> spaceA = a->getColorSpace();
    const Core::SmartPtr<ColorSpace> spaceB = b->getColorSpace();
    if (spaceA.isNull() != spaceB.isNull()) {
        return false;
    }
    if (!spaceA.isNull() && spaceA->getKind() != spaceB->getKind()) {
        return false;
    }
    return a->equals(*b);
}

} // namespace Drawing
