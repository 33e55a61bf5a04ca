#pragma once
// The object behind GpImage*/GpBitmap* (every image is a bitmap).
//
// Storage. Bitmaps whose pixels the layer allocates in a format Cairo can draw
// on keep them in a Cairo image surface, drawn on with no per-call conversion:
// 32bppARGB and 32bppPARGB as premultiplied ARGB32 (store format 32bppPARGB),
// 24bppRGB and 32bppRGB as RGB24 (store format 32bppRGB). The GDI+ layouts
// (straight alpha, packed 3-byte rows) are produced at LockBits, Get/SetPixel and
// encoding time. Indexed bitmaps keep their GDI+ layout in plain memory.
// Bitmaps over caller memory keep the caller's bytes, in the GDI+ layout, as the
// only truth: Cairo draws on them directly when the layout is Cairo's
// (32bppPARGB/32bppRGB, positive stride), otherwise on a working surface that is
// filled before and written back after every drawing call.

#include "core/CairoPtr.h"
#include "imaging/Palette.h"
#include "platform/GdiplusEnums.h"
#include "platform/GdiplusGpTypes.h"
#include "platform/GdiplusTypes.h"

#include <memory>

namespace Gdiplus::detail {

class BitmapImpl final : public GpBitmap {
public:
    // Validates everything before allocating: w/h <= 0 → InvalidParameter; sizes
    // whose rows or total bytes do not fit in 31 bits, or beyond Cairo's 32767
    // pixels for drawable formats → OutOfMemory; unsupported format →
    // InvalidParameter; scan0 given with a stride that is not a non-zero multiple
    // of 4 at least one row long → InvalidParameter.
    static Status create(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0,
                         std::unique_ptr<BitmapImpl>& out);
    ~BitmapImpl() override;

    static BitmapImpl* from(GpImage* image) { return static_cast<BitmapImpl*>(image); }

    INT width() const { return width_; }
    INT height() const { return height_; }
    PixelFormat format() const { return format_; }
    PixelFormat storeFormat() const { return storeFormat_; }
    const BYTE* row(int y) const { return data_ + static_cast<ptrdiff_t>(y) * stride_; }
    BYTE* row(int y) { return data_ + static_cast<ptrdiff_t>(y) * stride_; }

    REAL dpiX = 96.0f;
    REAL dpiY = 96.0f;
    Palette palette;

    bool isLocked() const { return lock_ != nullptr; }
    Status lockBits(const Rect& rect, UINT flags, PixelFormat format, BitmapData& data);
    Status unlockBits(BitmapData& data);

    // Straight ARGB; (x, y) must be inside.
    ARGB getPixel(int x, int y) const;
    void setPixel(int x, int y, ARGB color);

    // Drawing on this bitmap. drawSurface() is the surface Cairo draws on, the
    // same for the bitmap's whole life (NULL for indexed formats). Every drawing
    // call is bracketed by beginDraw()/endDraw().
    cairo_surface_t* drawSurface();
    void beginDraw();
    void endDraw();
    // Whether Clear must drop alpha (formats without alpha).
    bool isOpaqueFormat() const { return !IsAlphaPixelFormat(format_); }

    // The current pixels as a Cairo source: a premultiplied (or opaque RGB24)
    // surface that views or copies them. Valid while this bitmap lives unchanged.
    SurfacePtr sourceSurface();

private:
    struct Lock;
    BitmapImpl() = default;
    void syncIn();
    void syncOut();
    // 32-bit ARGB storage only: whether every pixel's straight bytes are also
    // its premultiplied bytes (opaque pixels, transparent black, and colors
    // that premultiplication leaves unchanged).
    bool holdsPremultipliedBytes() const;

    INT width_ = 0;
    INT height_ = 0;
    PixelFormat format_ = 0;
    PixelFormat storeFormat_ = 0;
    BYTE* data_ = nullptr;
    INT stride_ = 0;
    SurfacePtr surface_;                 // owned Cairo storage
    std::unique_ptr<BYTE[]> ownedBytes_; // owned indexed storage
    SurfacePtr direct_;                  // Cairo view of compatible caller memory
    SurfacePtr working_;                 // working surface for other caller memory
    PixelFormat workingFormat_ = 0;
    std::unique_ptr<Lock> lock_;
};

} // namespace Gdiplus::detail
