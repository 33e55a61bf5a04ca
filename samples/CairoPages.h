#pragma once

#include <string>

namespace Samples {

// Documents drawn with cairo's PDF surface: vector art, gradients, patterns,
// images and text in embedded (subset) fonts, the way real producers write
// them. Each writes one PDF file; false when cairo reports a failure.
bool writeShapes(const std::string& path);       // paths, strokes, clips; two page sizes
bool writeGradients(const std::string& path);    // linear and radial, every extend
bool writePatterns(const std::string& path);     // repeated vector and image tiles
bool writeImages(const std::string& path);       // RGB, alpha, scaled, rotated
bool writeText(const std::string& path);         // embedded fonts, sizes, rotation
bool writeTransparency(const std::string& path); // group opacity, alpha, a blend mode
bool writeMesh(const std::string& path);         // a mesh shading

// The bundled sample: one page of each of the above kinds, pages of
// different sizes, written to path. The build appends the standard-font
// page of the test set to it (samples/CMakeLists.txt).
bool writeSampleBase(const std::string& path);

} // namespace Samples
