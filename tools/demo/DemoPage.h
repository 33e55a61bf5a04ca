#pragma once

#include "Drawing/IOutputContext.h"

namespace Demo {

constexpr float kPageWidth = 480.0f;
constexpr float kPageHeight = 320.0f;

// Draws the demo page on any context: filled shapes under a matrix, a clip
// made of two paths, and a clipped star drawn with the even-odd rule.
void drawPage(Drawing::IOutputContext& context);

} // namespace Demo
