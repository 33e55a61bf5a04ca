// Dispatch of the color reduction modes.
#include "Core/Exception.h"
#include "Core/Messages.h"
#include "Core/VariantArray.h"
#include "platform/Gdiplus.h"
#include "raster/BitmapOutputContext.h"

namespace Drawing::GDIPLUS {

namespace {
constexpr const char* kSourceUnit = "BitmapOutputContext";
}

AutoPtr<Gdiplus::Bitmap> BitmapOutputContext::processColorReduction(Gdiplus::Bitmap*) {
    const int mode = encodingProperties.colorReduction;
    switch (mode) {
    case 24: // no reduction
        return {};
    case 1:   // black and white
    case 8:   // 256 colors
    case -8:  // 256 grays
    case -24: // gray
        // The reducing routines are not part of this build yet: refuse clearly
        // rather than hand back an unreduced page as if it were reduced.
        Core::raise(Core::UnreacheableCodeException(), kSourceUnit, __LINE__);
    default:
        Core::raise(
            Core::Exception(Core::Messages::ColorReductionInvalid, Core::VariantArray().add(mode)),
            kSourceUnit, __LINE__);
    }
}

} // namespace Drawing::GDIPLUS
