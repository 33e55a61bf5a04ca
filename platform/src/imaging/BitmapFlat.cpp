// Flat API of images and bitmaps.

#include "core/Api.h"
#include "imaging/GpBitmap.h"
#include "imaging/PixelCodec.h"
#include "platform/GdiplusFlat.h"

#include "imaging/encoders/MultiFrameSessions.h"
#include <cstring>

namespace Gdiplus {

using detail::apiCall;
using detail::BitmapImpl;

namespace {

// Exposes images and bitmaps as flat C calls on top of BitmapImpl. Each call runs inside apiCall,
// tests the pointers it needs and then works on the object behind the handle. The create and clone
// calls release a new bitmap to the caller, who gives it back through GdipDisposeImage. Pixel
// access and cloning return WrongState while the bitmap is locked, whereas the size, resolution
// and palette calls do not look at the lock.
bool paletteCountFits(PixelFormat format, UINT count) {
    if (count == 0 || count > 256) {
        return false;
    }
    // An index of n bits can name 2^n entries, so 1 bpp allows 2 colours, 4 bpp 16 and 8 bpp 256.
    // Other formats accept any count from 1 to 256.
    return !IsIndexedPixelFormat(format) || count <= (1u << GetPixelFormatSize(format));
}

} // namespace

extern "C" {

Status WINGDIPAPI GdipCreateBitmapFromScan0(INT width, INT height, INT stride, PixelFormat format,
                                            BYTE* scan0, GpBitmap** bitmap) {
    return apiCall([&] {
        if (bitmap == nullptr) {
            return InvalidParameter;
        }
        // Owned locally until creation has succeeded, so the caller's pointer is written only
        // together with Ok.
        std::unique_ptr<BitmapImpl> created;
        const Status status = BitmapImpl::create(width, height, stride, format, scan0, created);
        if (status != Ok) {
            return status;
        }
        *bitmap = created.release();
        return Ok;
    });
}

Status WINGDIPAPI GdipDisposeImage(GpImage* image) {
    return apiCall([&] {
        if (image == nullptr) {
            return InvalidParameter;
        }
        // An open multi-frame save on this image ends with it, releasing the
        // stream it holds.
        Encoders::forgetImage(image);
        // Follows forgetImage, which is given the pointer while the image still exists.
        delete BitmapImpl::from(image);
        return Ok;
    });
}

// The answer is constant; the handle is only tested for null.
Status WINGDIPAPI GdipGetImageType(GpImage* image, ImageType* type) {
    return apiCall([&] {
        if (image == nullptr || type == nullptr) {
            return InvalidParameter;
        }
        *type = ImageTypeBitmap;
        return Ok;
    });
}

// The cast to unsigned loses nothing, because create refuses a width or height below 1.
Status WINGDIPAPI GdipGetImageWidth(GpImage* image, UINT* width) {
    return apiCall([&] {
        if (image == nullptr || width == nullptr) {
            return InvalidParameter;
        }
        *width = static_cast<UINT>(BitmapImpl::from(image)->width());
        return Ok;
    });
}

Status WINGDIPAPI GdipGetImageHeight(GpImage* image, UINT* height) {
    return apiCall([&] {
        if (image == nullptr || height == nullptr) {
            return InvalidParameter;
        }
        *height = static_cast<UINT>(BitmapImpl::from(image)->height());
        return Ok;
    });
}

// Reports the format asked for at creation, not the one in memory: a 24 bpp bitmap that Cairo
// holds as 32 bpp still answers 24 bpp.
Status WINGDIPAPI GdipGetImagePixelFormat(GpImage* image, PixelFormat* format) {
    return apiCall([&] {
        if (image == nullptr || format == nullptr) {
            return InvalidParameter;
        }
        *format = BitmapImpl::from(image)->format();
        return Ok;
    });
}

Status WINGDIPAPI GdipGetImageHorizontalResolution(GpImage* image, REAL* resolution) {
    return apiCall([&] {
        if (image == nullptr || resolution == nullptr) {
            return InvalidParameter;
        }
        *resolution = BitmapImpl::from(image)->dpiX;
        return Ok;
    });
}

Status WINGDIPAPI GdipGetImageVerticalResolution(GpImage* image, REAL* resolution) {
    return apiCall([&] {
        if (image == nullptr || resolution == nullptr) {
            return InvalidParameter;
        }
        *resolution = BitmapImpl::from(image)->dpiY;
        return Ok;
    });
}

// Both values must be finite and positive because GdipDrawImage divides by them to get inches: 300
// pixels at 150 dpi are 2 inches. No pixel changes, only the size at which that call draws the
// image.
Status WINGDIPAPI GdipBitmapSetResolution(GpBitmap* bitmap, REAL xdpi, REAL ydpi) {
    return apiCall([&] {
        if (bitmap == nullptr || !detail::allFinite(xdpi, ydpi) || xdpi <= 0.0f || ydpi <= 0.0f) {
            return InvalidParameter;
        }
        BitmapImpl::from(bitmap)->dpiX = xdpi;
        BitmapImpl::from(bitmap)->dpiY = ydpi;
        return Ok;
    });
}

Status WINGDIPAPI GdipBitmapLockBits(GpBitmap* bitmap, GDIPCONST Rect* rect, UINT flags,
                                     PixelFormat format, BitmapData* lockedBitmapData) {
    return apiCall([&] {
        if (bitmap == nullptr || lockedBitmapData == nullptr) {
            return InvalidParameter;
        }
        BitmapImpl* b = BitmapImpl::from(bitmap);
        const Rect whole(0, 0, b->width(), b->height());
        // A null rect locks the whole bitmap. The BitmapData is input as well as output when the
        // flags say that the caller supplies the buffer.
        return b->lockBits(rect != nullptr ? *rect : whole, flags, format, *lockedBitmapData);
    });
}

Status WINGDIPAPI GdipBitmapUnlockBits(GpBitmap* bitmap, BitmapData* lockedBitmapData) {
    return apiCall([&] {
        // The BitmapData must be present even though unlockBits takes everything from the stored
        // lock.
        if (bitmap == nullptr || lockedBitmapData == nullptr) {
            return InvalidParameter;
        }
        return BitmapImpl::from(bitmap)->unlockBits(*lockedBitmapData);
    });
}

Status WINGDIPAPI GdipBitmapGetPixel(GpBitmap* bitmap, INT x, INT y, ARGB* color) {
    return apiCall([&] {
        if (bitmap == nullptr || color == nullptr) {
            return InvalidParameter;
        }
        const BitmapImpl* b = BitmapImpl::from(bitmap);
        // getPixel makes no range check of its own, so this one keeps the read inside the image: x
        // runs from 0 to width - 1.
        if (x < 0 || y < 0 || x >= b->width() || y >= b->height()) {
            return InvalidParameter;
        }
        // During a lock the current pixels may be in a separate buffer that reaches the store only
        // at unlock.
        if (b->isLocked()) {
            return WrongState;
        }
        *color = b->getPixel(x, y);
        return Ok;
    });
}

Status WINGDIPAPI GdipBitmapSetPixel(GpBitmap* bitmap, INT x, INT y, ARGB color) {
    return apiCall([&] {
        if (bitmap == nullptr) {
            return InvalidParameter;
        }
        BitmapImpl* b = BitmapImpl::from(bitmap);
        if (x < 0 || y < 0 || x >= b->width() || y >= b->height()) {
            return InvalidParameter;
        }
        // A pixel set now could be overwritten when unlockBits copies its buffer back.
        if (b->isLocked()) {
            return WrongState;
        }
        b->setPixel(x, y, color);
        return Ok;
    });
}

// The clone has memory of its own, even when the source sits on the caller's buffer. The
// destination pointer is written only on success.
Status WINGDIPAPI GdipCloneBitmapAreaI(INT x, INT y, INT width, INT height, PixelFormat format,
                                       GpBitmap* srcBitmap, GpBitmap** dstBitmap) {
    return apiCall([&] {
        if (srcBitmap == nullptr || dstBitmap == nullptr) {
            return InvalidParameter;
        }
        BitmapImpl* src = BitmapImpl::from(srcBitmap);
        // Comparing with the space left avoids overflow in x + width. A rectangle that is empty or
        // reaches outside the source returns OutOfMemory, not InvalidParameter, so callers must
        // expect that code.
        if (x < 0 || y < 0 || width <= 0 || height <= 0 || width > src->width() - x ||
            height > src->height() - y) {
            return OutOfMemory;
        }
        if (src->isLocked()) {
            return WrongState;
        }
        const PixelFormat target = format == PixelFormatDontCare ? src->format() : format;
        std::unique_ptr<BitmapImpl> clone;
        // With a null scan0, create allocates the pixels and ignores the stride of 0.
        const Status status = BitmapImpl::create(width, height, 0, target, nullptr, clone);
        if (status != Ok) {
            return status;
        }
        clone->dpiX = src->dpiX;
        clone->dpiY = src->dpiY;
        // In another format the clone keeps the default palette that create gave it.
        if (target == src->format()) {
            clone->palette = src->palette;
        }
        for (INT row = 0; row < height; ++row) {
            // Store formats are used on both sides because either bitmap may be held in a layout
            // other than its declared format. Reading starts at column x, writing at column 0.
            detail::convertRow(src->storeFormat(), src->row(y + row), x, src->palette,
                               clone->storeFormat(), clone->row(row), 0, clone->palette, width);
        }
        *dstBitmap = clone.release();
        return Ok;
    });
}

Status WINGDIPAPI GdipCloneImage(GpImage* image, GpImage** cloneImage) {
    return apiCall([&] {
        if (image == nullptr || cloneImage == nullptr) {
            return InvalidParameter;
        }
        BitmapImpl* src = BitmapImpl::from(image);
        // A separate GpBitmap pointer is needed because a GpImage** cannot be passed as a
        // GpBitmap**. The whole image always passes the area check, but a locked source still
        // fails with WrongState.
        GpBitmap* clone = nullptr;
        const Status status =
            GdipCloneBitmapAreaI(0, 0, src->width(), src->height(), src->format(), src, &clone);
        if (status == Ok) {
            *cloneImage = clone;
        }
        return status;
    });
}

Status WINGDIPAPI GdipGetImagePaletteSize(GpImage* image, INT* size) {
    return apiCall([&] {
        if (image == nullptr || size == nullptr) {
            return InvalidParameter;
        }
        // Counts two UINT header fields and 4 bytes per entry: 256 entries need 8 + 1024 = 1032
        // bytes, and an empty palette needs 8.
        const size_t count = BitmapImpl::from(image)->palette.entries.size();
        *size = static_cast<INT>(2 * sizeof(UINT) + count * sizeof(ARGB));
        return Ok;
    });
}

Status WINGDIPAPI GdipGetImagePalette(GpImage* image, ColorPalette* palette, INT size) {
    return apiCall([&] {
        if (image == nullptr || palette == nullptr) {
            return InvalidParameter;
        }
        const detail::Palette& p = BitmapImpl::from(image)->palette;
        const size_t needed = 2 * sizeof(UINT) + p.entries.size() * sizeof(ARGB);
        // The sign is tested first, since a negative size cast to size_t would become huge and
        // pass.
        if (size < 0 || static_cast<size_t>(size) < needed) {
            return InvalidParameter;
        }
        palette->Flags = p.flags;
        palette->Count = static_cast<UINT>(p.entries.size());
        // An empty palette still reports its flags and a Count of 0; the copy is skipped because
        // data() may then be null.
        if (!p.entries.empty()) {
            std::memcpy(palette->Entries, p.entries.data(), p.entries.size() * sizeof(ARGB));
        }
        return Ok;
    });
}

Status WINGDIPAPI GdipSetImagePalette(GpImage* image, GDIPCONST ColorPalette* palette) {
    return apiCall([&] {
        if (image == nullptr || palette == nullptr) {
            return InvalidParameter;
        }
        BitmapImpl* b = BitmapImpl::from(image);
        // Count is checked before any entry is read, so an oversized palette leaves the present
        // one as it was.
        if (!paletteCountFits(b->format(), palette->Count)) {
            return InvalidParameter;
        }
        // Pixels are not rewritten: an indexed bitmap keeps its indices, which from now on stand
        // for the new colours.
        b->palette.setEntries(palette->Flags, palette->Entries, palette->Count);
        return Ok;
    });
}

} // extern "C"

} // namespace Gdiplus
