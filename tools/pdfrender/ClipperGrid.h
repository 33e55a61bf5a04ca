#pragma once
// Device-pixel polygons to and from Clipper's integer grid. Clipper works on
// integers: coordinates are device pixels in 256ths, kept within a billion
// pixels so that its products stay in range.

#include "PathConversion.h"

#include <clipper.hpp>

#include <vector>

namespace PdfRender {

constexpr double kClipperGrid = 256.0; // grid steps per device pixel
constexpr double kClipperLimit = 1e9;  // pixels; beyond it points are held at the limit

ClipperLib::Path toClipper(const Polygon& polygon);
ClipperLib::Paths toClipper(const std::vector<Polygon>& polygons);
std::vector<Polygon> fromClipper(const ClipperLib::Paths& paths);

} // namespace PdfRender
