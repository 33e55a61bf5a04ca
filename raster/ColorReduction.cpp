// Dispatch of the color reduction modes.
#include "Core/Exception.h"
#include "Core/Messages.h"
#include "Core/VariantArray.h"
#include "platform/Gdiplus.h"
#include "raster/BitmapOutputContext.h"
#include "raster/ColorReductions.h"

namespace Drawing::GDIPLUS {

namespace {
constexpr const char* kSourceUnit = "BitmapOutputContext";

// Releasing the unique_ptr leaves the AutoPtr as the sole owner; the null of a failed reduction
// passes through as null.
AutoPtr<Gdiplus::Bitmap> owned(std::unique_ptr<Gdiplus::Bitmap> bitmap) {
    return AutoPtr<Gdiplus::Bitmap>(bitmap.release(), Core::Ownership::Owned);
}
} // namespace

// The result holds no bitmap both for mode 24 and when a reduction fails; an unknown mode or a
// null source raises instead.
AutoPtr<Gdiplus::Bitmap> BitmapOutputContext::processColorReduction(Gdiplus::Bitmap* source) {
    const int mode = encodingProperties.colorReduction;
    if (mode == 24) { // no reduction
        return {};
    }
    // Tested before the source, so an unknown mode raises even without a bitmap, while mode 24 has
    // already returned and accepts null.
    if (mode != 1 && mode != 8 && mode != -8 && mode != -24) {
        Core::raise(
            Core::Exception(Core::Messages::ColorReductionInvalid, Core::VariantArray().add(mode)),
            kSourceUnit, __LINE__);
    }
    if (source == nullptr) {
        Core::raise(Core::NullPointerException(), kSourceUnit, __LINE__);
    }
    switch (mode) {
    case 1: // black and white
        return owned(Raster::reduceToBlackAndWhite(*source));
    case 8: // 256 colors
        return owned(Raster::reduceToLearnedPalette(*source));
    case -24: // gray
        return owned(Raster::reduceToGray(*source));
    default: { // -8: 256 grays
        // The palette is learned from the gray copy, not the source: green 20 and red 200 have
        // both become 110 by then.
        const std::unique_ptr<Gdiplus::Bitmap> gray = Raster::reduceToGray(*source);
        return gray ? owned(Raster::reduceToLearnedPalette(*gray)) : AutoPtr<Gdiplus::Bitmap>();
    }
    }
}

} // namespace Drawing::GDIPLUS
