#include "Drawing/Bitmap.h"

#include "Core/Exception.h"
#include "ModelError.h"
#include "NearestResample.h"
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
    const int bytesPerPixel = source->getBytesPerPixel();
    if (bytesPerPixel != 1 && bytesPerPixel != 3 && bytesPerPixel != 4) {
        detail::raiseModelError("Resampling supports 1, 3 and 4 bytes per pixel only",
                                __FILE_NAME__, __LINE__);
    }
    // Nearest (and palette indexes, which are never blended) only picks
    // pixels: no working copies of source and target are needed.
    if (method == ImageResamplingNearest || bytesPerPixel == 1) {
        detail::resampleNearest(*source, *result);
        return result;
    }
    // Opaque 32-bit pixels are read in place: no working copy of the source.
    const detail::PixelPlane from = detail::sourcePlane(*source);
    detail::PixelPlane to(width, height);
    detail::scale(from, to);
    detail::pack(to, result->getBytesPerPixel(), result->getData().ptr());
    return result;
}

} // namespace Drawing
