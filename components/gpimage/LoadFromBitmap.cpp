#include "GPImage/GPImage.h"
#include "PixelHashImage.h"

#include "platform/Gdiplus.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Drawing::GP {

namespace {

// Bytes of converted rows held at a time while hashing.
constexpr std::size_t kBandBytes = std::size_t{1} << 18;

struct HashStateRelease {
    void operator()(XXH3_state_t* state) const { XXH3_freeState(state); }
};
using HashState = std::unique_ptr<XXH3_state_t, HashStateRelease>;

// Holds a read lock on a bitmap's pixels, converted into the caller's
// buffer, and releases it on every way out. Works on the native bitmap, so
// the caller's wrapper keeps its own last status whatever happens here.
class PixelLock {
public:
    PixelLock(Gdiplus::GpBitmap* bitmap, const Gdiplus::Rect& area, Gdiplus::PixelFormat format,
              std::uint8_t* buffer, INT stride)
        : target(bitmap) {
        data.Scan0 = buffer;
        data.Stride = stride;
        locked = Gdiplus::GdipBitmapLockBits(
                     target, &area, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
                     format, &data) == Gdiplus::Ok;
    }
    PixelLock(const PixelLock&) = delete;
    PixelLock& operator=(const PixelLock&) = delete;
    ~PixelLock() {
        if (locked) {
            Gdiplus::GdipBitmapUnlockBits(target, &data);
        }
    }

    bool isLocked() const { return locked; }
    const Gdiplus::BitmapData& pixels() const { return data; }

private:
    Gdiplus::GpBitmap* target;
    Gdiplus::BitmapData data{};
    bool locked = false;
};

// A 32-bit value as four bytes, least significant first, so that the hash
// does not depend on the machine's byte order.
void addWord(XXH3_state_t* state, std::uint32_t value) {
    const std::array<std::uint8_t, 4> bytes = {
        static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
        static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    XXH3_128bits_update(state, bytes.data(), bytes.size());
}

} // namespace

// The pixels are read as 32-bit ARGB whatever the bitmap's own format, so the
// bytes hashed have one layout; the bitmap's format is hashed with the size,
// so equal-looking pixels of different formats still give different keys.
// Only the 4 * width bytes of each row are hashed, never the row padding.
Core::SmartPtr<GPImage> GPImage::loadFromBitmap(Gdiplus::Bitmap* bitmap) {
    if (bitmap == nullptr || bitmap->GetNativeBitmap() == nullptr) {
        return nullptr;
    }
    Gdiplus::GpBitmap* native = bitmap->GetNativeBitmap();
    UINT width = 0;
    UINT height = 0;
    Gdiplus::PixelFormat format = Gdiplus::PixelFormatUndefined;
    if (Gdiplus::GdipGetImageWidth(native, &width) != Gdiplus::Ok ||
        Gdiplus::GdipGetImageHeight(native, &height) != Gdiplus::Ok ||
        Gdiplus::GdipGetImagePixelFormat(native, &format) != Gdiplus::Ok || width == 0 ||
        height == 0 || width > 0x1FFFFFFFu || height > 0x7FFFFFFFu) {
        return nullptr;
    }
    HashState state(XXH3_createState());
    if (!state || XXH3_128bits_reset(state.get()) != XXH_OK) {
        return nullptr;
    }
    addWord(state.get(), width);
    addWord(state.get(), height);
    addWord(state.get(), static_cast<std::uint32_t>(format));
    // The rows are converted a band at a time into one buffer: a lock of the
    // whole bitmap would hold a second copy of it (a page-sized pattern in a
    // document's fragments) just to be hashed.
    const std::size_t rowBytes = 4u * static_cast<std::size_t>(width);
    const UINT bandRows = static_cast<UINT>(
        std::max<std::size_t>(1, std::min<std::size_t>(height, kBandBytes / rowBytes)));
    std::vector<std::uint8_t> band(rowBytes * bandRows);
    for (UINT y = 0; y < height; y += bandRows) {
        const UINT rows = std::min(bandRows, height - y);
        const Gdiplus::Rect area(0, static_cast<INT>(y), static_cast<INT>(width),
                                 static_cast<INT>(rows));
        const PixelLock lock(native, area, Gdiplus::PixelFormat32bppARGB, band.data(),
                             static_cast<INT>(rowBytes));
        if (!lock.isLocked()) {
            return nullptr;
        }
        XXH3_128bits_update(state.get(), band.data(), rowBytes * rows);
    }
    return Core::makeSmart<detail::PixelHashImage>(XXH3_128bits_digest(state.get()));
}

} // namespace Drawing::GP
