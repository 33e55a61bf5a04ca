#pragma once
// Sequential access to an image's rows in a chosen pixel format, through
// read locks of bands of rows, so that an encoder never holds a converted copy
// of the whole image. Rows may be visited top-down or bottom-up (BMP).

#include "imaging/encoders/SourceImage.h"

namespace Gdiplus::Encoders {

enum class RowOrder { TopDown, BottomUp };

class LockedRows {
public:
    LockedRows(const SourceImage& image, PixelFormat lockFormat,
               RowOrder order = RowOrder::TopDown);
    ~LockedRows();
    LockedRows(const LockedRows&) = delete;
    LockedRows& operator=(const LockedRows&) = delete;

    // Row y in the lock format, valid until the next call or destruction;
    // nullptr when the lock failed (status() says why). Any order works; a
    // new band starts at y and extends in the direction given at construction.
    const BYTE* row(UINT y);
    Status status() const { return status_; }

private:
    void unlock();

    GpBitmap* bitmap_;
    UINT width_;
    UINT height_;
    PixelFormat format_;
    RowOrder order_;
    UINT bandRows_;
    BitmapData data_{};
    bool locked_ = false;
    UINT bandTop_ = 0;
    UINT bandCount_ = 0;
    Status status_ = Ok;
};

} // namespace Gdiplus::Encoders
