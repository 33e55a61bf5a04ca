#pragma once

#include "Drawing/Brush.h"
#include "Drawing/Path.h"
#include "Drawing/Stroke.h"

#include <cstdint>

namespace Demo {

Core::SmartPtr<Drawing::Color> rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b);
Core::SmartPtr<Drawing::Brush> solid(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                     float opacity = 1.0f);
Core::SmartPtr<Drawing::Stroke> pen(std::uint8_t r, std::uint8_t g, std::uint8_t b, float width);
// A five-pointed star drawn in one stroke: its centre pentagon is crossed
// twice, so the even-odd rule leaves it empty.
Core::SmartPtr<Drawing::Path> star(float cx, float cy, float radius);

} // namespace Demo
