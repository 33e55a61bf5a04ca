#pragma once

#include "Core/ByteArray.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class GfxImageColorMap;
class GfxState;
class ImageStream;
class Stream;

namespace PdfRender {

// Decoded raster pixels in the drawing model's image layout: width * height
// pixels of 4 bytes, B, G, R, A with straight alpha, top row first.
struct DecodedImage {
    int width = 0;
    int height = 0;
    Core::ByteArray pixels;
};

class IccRowTransform;

// An image stream read one row at a time and converted as decodeImage
// converts it, so that an image can be used as its rows come without being
// held whole. Rows are asked for top to bottom (rows passed over are read
// and dropped); rows the stream fails to deliver are transparent.
class ImageRowReader {
public:
    ImageRowReader(Stream* str, int width, GfxImageColorMap* colorMap, const int* maskColors,
                   GfxState* state);
    ~ImageRowReader();
    ImageRowReader(const ImageRowReader&) = delete;
    ImageRowReader& operator=(const ImageRowReader&) = delete;

    // Writes row v, width pixels of B, G, R, A, to row.
    void read(int v, std::uint8_t* row);

private:
    unsigned char* lineAt(int v);

    int width_;
    int comps_;
    GfxImageColorMap* colorMap_;
    const int* maskColors_;
    std::unique_ptr<ImageStream> stream_;
    std::vector<unsigned char> rgb_;
    bool useLine_;
    IccRowTransform* icc_;
    int next_ = 0;
    bool ended_ = false;
};

// A one-bit stencil read a row at a time as decodeStencil's coverage bytes.
class StencilRowReader {
public:
    StencilRowReader(Stream* str, int width, bool invert);
    ~StencilRowReader();
    StencilRowReader(const StencilRowReader&) = delete;
    StencilRowReader& operator=(const StencilRowReader&) = delete;

    // Writes row v (top to bottom, as ImageRowReader) as width bytes.
    void read(int v, std::uint8_t* coverage);

private:
    int width_;
    unsigned char painted_;
    std::unique_ptr<ImageStream> stream_;
    int next_ = 0;
    bool ended_ = false;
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

// One row of stencilImage: width pixels from as many coverage bytes.
void stencilRow(const std::uint8_t* coverage, int width, std::uint8_t r, std::uint8_t g,
                std::uint8_t b, std::uint8_t* out);

// A pixels x height image of one color whose alpha is the coverage.
DecodedImage stencilImage(const Core::ByteArray& coverage, int width, int height, std::uint8_t r,
                          std::uint8_t g, std::uint8_t b);

// Multiplies the image's alpha by the mask (of maskWidth x maskHeight,
// sampled at the nearest mask pixel for each image pixel).
void applyMask(DecodedImage& image, const Core::ByteArray& mask, int maskWidth, int maskHeight);

// True when the mask has more pixels than the image along an axis:
// applyMask then puts the image on the mask's grid first.
bool maskIsFiner(int maskWidth, int maskHeight, int width, int height);

// applyMask for one row at a time of a width x height image, for a mask
// that is not finer than the image. Holds a reference to the mask.
class MaskSampler {
public:
    MaskSampler(const Core::ByteArray& mask, int maskWidth, int maskHeight, int width, int height);
    // Multiplies the alpha of image row y by the mask.
    void apply(int y, std::uint8_t* row) const;

private:
    const Core::ByteArray& mask_;
    int maskWidth_;
    int maskHeight_;
    int height_;
    std::vector<int> columns_;
};

// Multiplies every alpha by opacity (0 to 1).
void applyOpacity(DecodedImage& image, double opacity);
// The same for count pixels of 4 bytes.
void applyOpacity(std::uint8_t* pixels, std::size_t count, double opacity);

} // namespace PdfRender
