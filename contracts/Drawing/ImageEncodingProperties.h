#pragma once

#include "Drawing/DrawingProperty.h"

#include <cstdint>

namespace Drawing {

// Raster output settings, copied by value. The defaults are the neutral
// values: no reduction, 96 dpi, zoom 100 %, opaque page, no resampling.
struct ImageEncodingProperties {
    std::int32_t tiffCompression = 0;                            // 0 to 4, see the TIFF writer
    std::int32_t jpegQuality = 100;                              // 0 to 100
    std::int32_t colorReduction = 24;                            // 1, 8, 24 (none), -8 or -24
    DrawingProperty smoothing{DrawingProperty::AntiAliasing, 0}; // value 0: configuration decides
    float resolutionX = 96.0f;                                   // dots per inch
    float resolutionY = 96.0f;                                   // dots per inch
    float zoom = 100.0f;                                         // percent
    bool transparentBackground = false;
    float targetWidth = -1.0f;  // pixels; -1: no resampling
    float targetHeight = -1.0f; // pixels; -1: no resampling
};

} // namespace Drawing
