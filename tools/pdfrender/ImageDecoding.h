#pragma once

#include "Core/ByteArray.h"

#include <cstdint>
#include <optional>

class GfxImageColorMap;
class GfxState;
class Stream;

namespace PdfRender {

// Decoded raster pixels in the drawing model's image layout: width * height
// pixels of 4 bytes, B, G, R, A with straight alpha, top row first.
struct DecodedImage {
    int width = 0;
    int height = 0;
    Core::ByteArray pixels;
};

// The largest image the replay decodes: 2^28 pixels (1 GiB of BGRA).
bool isDrawableImageSize(int width, int height);

// An image stream decoded through its color map. maskColors, when given, are
// the color-key ranges (two per component) whose pixels become transparent.
// Rows the stream fails to deliver stay transparent. Nothing for a size that
// isDrawableImageSize refuses. With the state the image is drawn in, rows in
// an ICC-based color space go through IccRowTransform (the same bytes as
// Poppler's conversion, faster).
std::optional<DecodedImage> decodeImage(Stream* str, int width, int height,
                                        GfxImageColorMap* colorMap, const int* maskColors,
                                        GfxState* state = nullptr);

// A one-bit stencil as coverage bytes (255 painted, 0 not), one per pixel.
// A sample of 0 is painted, or of 1 when invert is set (Decode [1 0]).
std::optional<Core::ByteArray> decodeStencil(Stream* str, int width, int height, bool invert);

// A soft mask as alpha bytes through its gray color map, one per pixel.
std::optional<Core::ByteArray> decodeSoftMask(Stream* str, int width, int height,
                                              GfxImageColorMap* colorMap);

// A pixels x height image of one color whose alpha is the coverage.
DecodedImage stencilImage(const Core::ByteArray& coverage, int width, int height, std::uint8_t r,
                          std::uint8_t g, std::uint8_t b);

// Multiplies the image's alpha by the mask (of maskWidth x maskHeight,
// sampled at the nearest mask pixel for each image pixel).
void applyMask(DecodedImage& image, const Core::ByteArray& mask, int maskWidth, int maskHeight);

// Multiplies every alpha by opacity (0 to 1).
void applyOpacity(DecodedImage& image, double opacity);

} // namespace PdfRender
