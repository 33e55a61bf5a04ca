#include "imaging/encoders/LockedRows.h"

#include <algorithm>
#include <cstddef>

namespace Gdiplus::Encoders {
namespace {

// About 64 KiB of converted pixels per lock: the copy stays a small part of
// the peak memory next to the page being written (a megabyte was a quarter of
// a 96 dpi page), and below glibc's mmap threshold (128 KiB), so each band's
// buffer is reused from the heap instead of being mapped and faulted in anew.
// Rows wider than that are locked one at a time.
constexpr std::size_t kBandBytes = std::size_t{64} << 10;

} // namespace

LockedRows::LockedRows(const SourceImage& image, PixelFormat lockFormat, RowOrder order)
    : bitmap_(image.bitmap), width_(image.width), height_(image.height), format_(lockFormat),
      order_(order) {
    const std::size_t rowBytes =
        std::max<std::size_t>(rowBytesChecked(image.width, GetPixelFormatSize(lockFormat)), 1);
    bandRows_ = static_cast<UINT>(std::clamp<std::size_t>(kBandBytes / rowBytes, 1, height_));
}

LockedRows::~LockedRows() {
    unlock();
}

void LockedRows::unlock() {
    if (locked_) {
        GdipBitmapUnlockBits(bitmap_, &data_);
        locked_ = false;
    }
}

const BYTE* LockedRows::row(UINT y) {
    if (status_ != Ok || y >= height_) {
        if (status_ == Ok) {
            status_ = InvalidParameter;
        }
        return nullptr;
    }
    if (!locked_ || y < bandTop_ || y >= bandTop_ + bandCount_) {
        unlock();
        bandTop_ = order_ == RowOrder::BottomUp ? (y + 1 >= bandRows_ ? y + 1 - bandRows_ : 0) : y;
        bandCount_ = std::min(bandRows_, height_ - bandTop_);
        const Rect rect(0, static_cast<INT>(bandTop_), static_cast<INT>(width_),
                        static_cast<INT>(bandCount_));
        status_ = GdipBitmapLockBits(bitmap_, &rect, ImageLockModeRead, format_, &data_);
        if (status_ != Ok) {
            return nullptr;
        }
        locked_ = true;
    }
    const std::ptrdiff_t offset =
        static_cast<std::ptrdiff_t>(y - bandTop_) * static_cast<std::ptrdiff_t>(data_.Stride);
    return static_cast<const BYTE*>(data_.Scan0) + offset;
}

} // namespace Gdiplus::Encoders
