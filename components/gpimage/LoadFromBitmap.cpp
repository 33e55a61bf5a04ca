#include "GPImage/GPImage.h"
#include "PixelHashImage.h"

#include "platform/Gdiplus.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace Drawing::GP {

namespace {

struct HashStateRelease {
    void operator()(XXH3_state_t* state) const { XXH3_freeState(state); }
};
using HashState = std::unique_ptr<XXH3_state_t, HashStateRelease>;

// Holds a read lock on a bitmap's pixels and releases it on every way out.
// Works on the native bitmap, so the caller's wrapper keeps its own last
// status whatever happens here.
class PixelLock {
public:
    PixelLock(Gdiplus::GpBitmap* bitmap, const Gdiplus::Rect& area, Gdiplus::PixelFormat format)
        : target(bitmap) {
        locked = Gdiplus::GdipBitmapLockBits(target, &area, Gdiplus::ImageLockModeRead, format,
                                             &data) == Gdiplus::Ok;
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
    const Gdiplus::Rect area(0, 0, static_cast<INT>(width), static_cast<INT>(height));
    const PixelLock lock(native, area, Gdiplus::PixelFormat32bppARGB);
    if (!lock.isLocked()) {
        return nullptr;
    }
    const Gdiplus::BitmapData& pixels = lock.pixels();
    HashState state(XXH3_createState());
    if (!state || XXH3_128bits_reset(state.get()) != XXH_OK) {
        return nullptr;
    }
    addWord(state.get(), width);
    addWord(state.get(), height);
    addWord(state.get(), static_cast<std::uint32_t>(format));
    const auto* top = static_cast<const std::uint8_t*>(pixels.Scan0);
    const std::ptrdiff_t stride = pixels.Stride; // negative for rows stored bottom-up
    const std::size_t rowBytes = 4u * static_cast<std::size_t>(width);
    for (UINT y = 0; y < height; ++y) {
        const std::uint8_t* row = top + static_cast<std::ptrdiff_t>(y) * stride;
        XXH3_128bits_update(state.get(), row, rowBytes);
    }
    return Core::makeSmart<Detail::PixelHashImage>(XXH3_128bits_digest(state.get()));
}

} // namespace Drawing::GP
