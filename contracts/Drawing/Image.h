#pragma once

#include "Core/ByteArray.h"
#include "Core/Object.h"
#include "Core/SmartPtr.h"
#include "Drawing/Color.h"

namespace Drawing {

enum ImageFormat : int {
    ImageFormatUnknown = 0,
    ImageFormatPng = 1,
    ImageFormatGif = 2,
    ImageFormatBmp = 3,
    ImageFormatJpeg = 4,
    ImageFormatTiff = 5,
};

// How an image's colour bytes relate to its alpha.
enum class PixelAlpha : int {
    Straight = 0,      // the colour as it is, alpha beside it
    Premultiplied = 1, // each colour byte already times alpha / 255, rounded
};

// A decoded raster image of a document. Pixels are handed out as 32-bit rows
// in the memory order B, G, R, A (straight alpha unless the image was made
// with premultiplied pixels), 4 * width bytes per row, top row first, no
// padding.
class ORVANE_API Image : public Core::Object {
public:
    // argbPixels: width * height * 4 bytes as above (shared, not copied).
    // sourceColorSpace: the space the image was decoded from (for JPEG CMYK
    // images, CMYK); adobeInverted: the source stores inverted CMYK samples,
    // as Adobe applications write them.
    Image(int width, int height, Core::ByteArray argbPixels,
          Core::SmartPtr<ColorSpace> sourceColorSpace, ImageFormat format = ImageFormatUnknown,
          bool adobeInverted = false);
    // Pixels as a drawing surface holds them (premultiplied, say): output
    // contexts draw such pixels without converting them first.
    Image(int width, int height, Core::ByteArray argbPixels,
          Core::SmartPtr<ColorSpace> sourceColorSpace, PixelAlpha alpha);
    ~Image() override;

    ImageFormat getFormat() const { return format; }
    Core::SmartPtr<ColorSpace> getColorSpace() const { return colorSpace; }
    // True for an image whose CMYK samples are stored inverted.
    bool isAdobeInverted() const { return adobeInverted; }
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    PixelAlpha getPixelAlpha() const { return alpha; }

    // The pixel rows as described above.
    Core::ByteArray getPixelData() const;
    // With invertedCMYK true: the pixels of an image whose CMYK samples were
    // stored inverted, each color channel inverted back (255 - v).
    Core::ByteArray getPixelData(bool invertedCMYK) const;

private:
    int width;
    int height;
    Core::ByteArray pixels;
    Core::SmartPtr<ColorSpace> colorSpace;
    ImageFormat format;
    bool adobeInverted;
    PixelAlpha alpha = PixelAlpha::Straight;
};

} // namespace Drawing
