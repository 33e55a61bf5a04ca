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
    // means bytesPerPixel * width. Throws Core::Exception for sizes that are
    // not positive or overflow.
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
    // color space, rows of bytesPerPixel * width bytes.
    static Core::SmartPtr<Bitmap> resample(Core::SmartPtr<Bitmap> source, int width, int height,
                                           ImageResamplingMethod method);
};

} // namespace Drawing
