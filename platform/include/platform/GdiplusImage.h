/*
 * Holds a native image handle and answers questions about it through the flat Gdip functions.
 * Derived classes supply the handle through the protected constructors or members, and the base
 * destructor disposes of it. Failures collect in lastResult until GetLastStatus takes them.
 */
#pragma once
// Image wrapper: what every image answers (size, format, resolution, palette).

#include "platform/GdiplusBase.h"
#include "platform/GdiplusFlat.h"

namespace Gdiplus {

class Image : public GdiplusBase {
public:
    // Virtual so that deleting a derived image through an Image pointer runs the whole destructor
    // chain.
    virtual ~Image() {
        if (nativeImage != nullptr) {
            GdipDisposeImage(nativeImage);
        }
    }
    // The caller owns the copy. A failure returns null and is recorded on this source object,
    // while a successful copy starts with its own Ok status.
    virtual Image* Clone() const {
        GpImage* clone = nullptr;
        if (SetStatus(GdipCloneImage(nativeImage, &clone)) != Ok) {
            return nullptr;
        }
        return new Image(clone, Ok);
    }
    ImageType GetType() const {
        // Like the seeds in the getters below, this is the answer when the query fails without
        // writing a value.
        ImageType type = ImageTypeUnknown;
        SetStatus(GdipGetImageType(nativeImage, &type));
        return type;
    }
    UINT GetWidth() const {
        UINT width = 0;
        SetStatus(GdipGetImageWidth(nativeImage, &width));
        return width;
    }
    UINT GetHeight() const {
        UINT height = 0;
        SetStatus(GdipGetImageHeight(nativeImage, &height));
        return height;
    }
    PixelFormat GetPixelFormat() const {
        PixelFormat format = PixelFormatUndefined;
        SetStatus(GdipGetImagePixelFormat(nativeImage, &format));
        return format;
    }
    REAL GetHorizontalResolution() const {
        REAL dpi = 0.0f;
        SetStatus(GdipGetImageHorizontalResolution(nativeImage, &dpi));
        return dpi;
    }
    REAL GetVerticalResolution() const {
        REAL dpi = 0.0f;
        SetStatus(GdipGetImageVerticalResolution(nativeImage, &dpi));
        return dpi;
    }
    // The size is in bytes, not entries; allocate that much and pass the same number to
    // GetPalette.
    INT GetPaletteSize() const {
        INT size = 0;
        SetStatus(GdipGetImagePaletteSize(nativeImage, &size));
        return size;
    }
    Status GetPalette(ColorPalette* palette, INT size) const {
        return SetStatus(GdipGetImagePalette(nativeImage, palette, size));
    }
    Status SetPalette(const ColorPalette* palette) {
        return SetStatus(GdipSetImagePalette(nativeImage, palette));
    }
    Status GetLastStatus() const {
        const Status s = lastResult;
        lastResult = Ok;
        return s;
    }
    GpImage* GetNativeImage() const { return nativeImage; }

protected:
    // Leaves the handle null for a derived class to fill in; until then destruction releases
    // nothing.
    Image() = default;
    // Takes ownership of the handle, so the caller must not dispose of it as well.
    Image(GpImage* image, Status status) : nativeImage(image), lastResult(status) {}
    Status SetStatus(Status s) const {
        if (s != Ok) {
            lastResult = s;
        }
        return s;
    }

    GpImage* nativeImage = nullptr;
    mutable Status lastResult = Ok;
};

} // namespace Gdiplus
