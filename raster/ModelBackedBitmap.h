#pragma once

#include "Core/SmartPtr.h"
#include "Drawing/Bitmap.h"
#include "platform/Gdiplus.h"

namespace Drawing::GDIPLUS::Raster {

namespace detail {
// Holds the pixel owner; a base class so that it is made before the GDI+
// bitmap that works on its storage and destroyed only after that bitmap.
struct PixelOwner {
    Core::SmartPtr<Drawing::Bitmap> pixels;
};
} // namespace detail

// A GDI+ bitmap that works directly on the pixel storage of a drawing-model
// bitmap (no copy) and keeps that bitmap alive for as long as it lives, so a
// rescaled page stays valid however long a context keeps it. The model
// bitmap's rows must be a whole number of 32-bit words long, as GDI+ requires
// of caller memory.
class ModelBackedBitmap final : private detail::PixelOwner, public Gdiplus::Bitmap {
public:
    ModelBackedBitmap(Core::SmartPtr<Drawing::Bitmap> owner, Gdiplus::PixelFormat format)
        : detail::PixelOwner{owner}, Gdiplus::Bitmap(owner->getWidth(), owner->getHeight(),
                                                     owner->getStride(), format,
                                                     owner->getData().ptr()) {}
};

} // namespace Drawing::GDIPLUS::Raster
