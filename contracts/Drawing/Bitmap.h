#pragma once

#include "Core/ByteArray.h"
#include "Core/Object.h"
#include "Core/SmartPtr.h"
#include "Drawing/Color.h"

namespace Drawing {

// Raw pixels owned by the drawing model: rows of stride bytes (at least
// bytesPerPixel * width), top row first. Channel order is whatever the
// producer wrote; the model only moves bytes.
class ORVANE_API Bitmap : public Core::Object {
public:
    // Takes a copy of data (size must be at least stride * height); stride 0
    // means bytesPerPixel * width. Rows copied from a platform lock keep their
    // padding: pass the lock's stride. Throws Core::Exception for sizes that
    // are not positive or overflow, bytes per pixel above 16, a stride shorter
    // than a row, too little data, or more than 2^31 - 1 bytes in all.
    Bitmap(int width, int height, int bytesPerPixel, Core::SmartPtr<ColorSpace> colorSpace,
           const Core::ByteArray& data, int stride = 0);
    // Zero-filled pixels.
    Bitmap(int width, int height, int bytesPerPixel, Core::SmartPtr<ColorSpace> colorSpace);
    ~Bitmap() override;

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    int getBytesPerPixel() const { return bytesPerPixel; }
    int getStride() const { return stride; }
    Core::SmartPtr<ColorSpace> getColorSpace() const { return colorSpace; }
    // The bitmap's own storage (writes land in it), valid while the bitmap lives.
    Core::ByteArray getData() const { return data; }

private:
    int width;
    int height;
    int bytesPerPixel;
    int stride;
    Core::SmartPtr<ColorSpace> colorSpace;
    Core::ByteArray data;
};

enum ImageResamplingMethod : int {
    ImageResamplingNearest = 0,
    ImageResamplingSmooth = 1, // filtered resampling suited to photographs and text alike
};

class ORVANE_API BitmapConversionAlgorithms {
public:
    // A new bitmap of exactly width x height pixels, same bytes per pixel and
    // color space, rows of bytesPerPixel * width bytes (no padding). Pixel
    // sizes: 3 (B, G, R), 4 (B, G, R, A with straight alpha: filtered
    // premultiplied, so transparent colors do not bleed; fully transparent
    // results are 0, 0, 0, 0) and 1 (palette indexes: always nearest, never
    // blended). Nearest takes the source pixel under each target pixel's
    // centre; smooth is cubic when enlarging and an area average when
    // reducing, and keeps a uniform image exactly uniform. Edges repeat their
    // outer pixels. Throws Core::NullPointerException for a null source and
    // Core::Exception for other pixel sizes or a target size that is not
    // positive or too large.
    static Core::SmartPtr<Bitmap> resample(Core::SmartPtr<Bitmap> source, int width, int height,
                                           ImageResamplingMethod method);
};

} // namespace Drawing
