#include "Drawing/Color.h"

namespace Drawing {

ColorSpace::ColorSpace(int spaceKind) : kind(spaceKind) {}
ColorSpace::~ColorSpace() = default;

// One instance per process for each common space, made on first use (the
// initialization of a function-local static is thread-safe) and released at exit.
Core::SmartPtr<ColorSpace> ColorSpace::rgb() {
    static const Core::SmartPtr<ColorSpace> instance(new ColorSpace(RGB));
    return instance;
}

Core::SmartPtr<ColorSpace> ColorSpace::cmyk() {
    static const Core::SmartPtr<ColorSpace> instance(new ColorSpace(CMYK));
    return instance;
}

} // namespace Drawing
