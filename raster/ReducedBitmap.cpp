// The result bitmaps of the color reductions: their making and palettes.
#include "raster/ColorReductions.h"
#include "raster/RasterStatus.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace Drawing::GDIPLUS::Raster {

// Size and resolution come from source, but no pixels and no palette; an indexed result still
// needs installPalette.
std::unique_ptr<Gdiplus::Bitmap> newBitmapLike(const Gdiplus::Bitmap& source,
                                               Gdiplus::PixelFormat format) {
    auto bitmap = std::make_unique<Gdiplus::Bitmap>(static_cast<INT>(source.GetWidth()),
                                                    static_cast<INT>(source.GetHeight()), format);
    if (!succeeded(bitmap->GetLastStatus(), "GdipCreateBitmapFromScan0")) {
        return nullptr;
    }
    // The answer is dropped on purpose: a refused resolution is traced, and the bitmap is returned
    // all the same.
    succeeded(
        bitmap->SetResolution(source.GetHorizontalResolution(), source.GetVerticalResolution()),
        "GdipBitmapSetResolution");
    return bitmap;
}

// Entries must hold at least count colors. Counts of 0 or above 256, the most an 8-bit index can
// reach, are refused before anything is read.
bool installPalette(Gdiplus::Bitmap& bitmap, const ARGB* entries, unsigned count) {
    if (count == 0 || count > 256) {
        return false;
    }
    // A ColorPalette is flags, count and the entries, all 32-bit words.
    std::vector<std::uint32_t> words(2 + count);
    words[0] = 0;
    words[1] = count;
    std::memcpy(words.data() + 2, entries, count * sizeof(ARGB));
    // The copy above starts at word 2; this stops the build if Entries lay anywhere else.
    static_assert(offsetof(Gdiplus::ColorPalette, Entries) == 2 * sizeof(std::uint32_t));
    return succeeded(
        bitmap.SetPalette(reinterpret_cast<const Gdiplus::ColorPalette*>(words.data())),
        "GdipSetImagePalette");
}

} // namespace Drawing::GDIPLUS::Raster
