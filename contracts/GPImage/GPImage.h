#pragma once

#include "Core/Object.h"
#include "Core/SmartPtr.h"
#include "Core/String.h"

namespace Gdiplus {
class Bitmap;
}

namespace Drawing::GP {

// An image of the image library, loaded from a bitmap's pixels.
class ORVANE_API GPImage : public Core::Object {
public:
    ~GPImage() override;

    // A key that is equal for equal pixels (size, format and bytes) and, for
    // practical purposes, different otherwise.
    virtual Core::String getHashKey() const = 0;

    // Reads the bitmap's current pixels and keeps their key (later changes to
    // the bitmap do not change the image); null for a null bitmap or pixels
    // that cannot be read.
    static Core::SmartPtr<GPImage> loadFromBitmap(Gdiplus::Bitmap* bitmap);
};

} // namespace Drawing::GP
