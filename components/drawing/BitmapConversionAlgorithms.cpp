#include "Drawing/Bitmap.h"

#include "Core/Exception.h"
#include "ModelError.h"
#include "PixelPacking.h"
#include "PixmanScaler.h"

namespace Drawing {

Core::SmartPtr<Bitmap> BitmapConversionAlgorithms::resample(Core::SmartPtr<Bitmap> source,
                                                            int width, int height,
                                                            ImageResamplingMethod method) {
    if (source.isNull()) {
        Core::raise(Core::NullPointerException(), __FILE_NAME__, __LINE__);
    }
    // The result is made first: it checks the target size before any work.
    Core::SmartPtr<Bitmap> result(
        new Bitmap(width, height, source->getBytesPerPixel(), source->getColorSpace()));
    const Detail::PixelPlane from = Detail::unpack(*source);
    Detail::PixelPlane to(from.layout, width, height);
    Detail::scale(from, to, method);
    Detail::pack(to, result->getBytesPerPixel(), result->getData().ptr());
    return result;
}

} // namespace Drawing
