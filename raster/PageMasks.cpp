// The two views of the page that the image filter blurs: its colors and its
// opacity, each as a new 24-bit bitmap.
#include "platform/Gdiplus.h"
#include "raster/BitmapOutputContext.h"
#include "raster/LockedBits.h"
#include "raster/PackedRgbBitmap.h"

#include <cstddef>
#include <cstring>
#include <memory>

namespace Drawing::GDIPLUS {

namespace {

constexpr ARGB kOpaqueWhite = 0xFFFFFFFFu;
constexpr ARGB kColorBits = 0x00FFFFFFu;

// A new 24-bit bitmap of the page's size whose pixel (x, y) is
// rule(page pixel (x, y)), both in straight ARGB, stored as SetPixel stores a
// color in a 24-bit bitmap: its alpha is dropped. A page that cannot be read
// gives every pixel as 0.
template <class Rule> AutoPtr<Gdiplus::Bitmap> mapPage(Gdiplus::Bitmap* page, Rule rule) {
    if (page == nullptr) {
        return {};
    }
    const int width = static_cast<int>(page->GetWidth());
    const int height = static_cast<int>(page->GetHeight());
    std::unique_ptr<Gdiplus::Bitmap> result = Raster::PackedRgbBitmap::create(width, height);
    if (!result) {
        return {};
    }
    {
        const Raster::LockedBits in(*page, width, height, Gdiplus::ImageLockModeRead,
                                    Gdiplus::PixelFormat32bppARGB);
        const Raster::LockedBits out(*result, width, height, Gdiplus::ImageLockModeWrite,
                                     Gdiplus::PixelFormat24bppRGB);
        if (!out.ok()) {
            return {};
        }
        const ARGB unreadable = rule(0);
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* from = in.ok() ? in.row(y) : nullptr;
            std::uint8_t* to = out.row(y);
            for (int x = 0; x < width; ++x, to += 3) {
                ARGB color = unreadable;
                if (from != nullptr) {
                    // Memory order blue, green, red, alpha: a little-endian ARGB word.
                    std::memcpy(&color, from + std::ptrdiff_t{4} * x, sizeof color);
                    color = rule(color);
                }
                to[0] = static_cast<std::uint8_t>(color);
                to[1] = static_cast<std::uint8_t>(color >> 8);
                to[2] = static_cast<std::uint8_t>(color >> 16);
            }
        }
    }
    return AutoPtr<Gdiplus::Bitmap>(result.release(), Core::Ownership::Owned);
}

} // namespace

AutoPtr<Gdiplus::Bitmap> BitmapOutputContext::getColorBitmap() {
    return mapPage(pageBitmap.get(), [](ARGB color) {
        // Black and transparent black alike become white, the color that
        // blurs into a white page without darkening it.
        return (color & kColorBits) == 0 ? kOpaqueWhite : (0xFF000000u | color);
    });
}

AutoPtr<Gdiplus::Bitmap> BitmapOutputContext::getAlphaBitmap(bool keepAlpha) {
    return mapPage(pageBitmap.get(), [keepAlpha](ARGB color) {
        const ARGB alpha = color >> 24;
        const ARGB gray = 255u - alpha;
        return (keepAlpha ? alpha : 255u) << 24 | gray << 16 | gray << 8 | gray;
    });
}

} // namespace Drawing::GDIPLUS
