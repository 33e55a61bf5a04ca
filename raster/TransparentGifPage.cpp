/*
 * Makes the 8-bit indexed copy of a 32-bit page that the GIF encoder needs. The copy is created at
 * the page's size, gets the transparent GIF palette installed, and is then filled row by row with
 * the palette index chosen for each pixel. Bitmap or lock failures give an empty handle, while
 * palette failures raise an exception, so a caller has two kinds of failure to handle.
 */
#include "raster/TransparentGifPage.h"

#include "Core/Exception.h"
#include "Core/Messages.h"
#include "raster/LockedBits.h"
#include "raster/RasterStatus.h"
#include "raster/TransparentGifPalette.h"

#include <cstddef>
#include <cstring>

namespace Drawing::GDIPLUS::Raster {

namespace {

// Two 32-bit header fields and 256 four-byte colors: 8 + 256 * 4 = 1032 bytes, the least size the
// copy's palette may report.
constexpr std::size_t kPaletteBytes =
    offsetof(Gdiplus::ColorPalette, Entries) + TransparentGifPalette::kEntries * sizeof(ARGB);

[[noreturn]] void raisePaletteFailure(const char* sourceUnit, int line) {
    Core::raise(Core::Exception(Core::Messages::PagePaletteUnavailable), sourceUnit, line);
}

// Reads the indexed bitmap's palette into paletteBuffer (the layout GDI+
// gives it), replaces its entries with the transparent GIF palette and
// installs it. The fields are written byte-wise: the buffer promises no
// alignment of its own.
void installPalette(Gdiplus::Bitmap& indexed, Core::ByteArray& paletteBuffer,
                    const char* sourceUnit) {
    const INT size = indexed.GetPaletteSize();
    if (!succeeded(indexed.GetLastStatus(), "GdipGetImagePaletteSize") ||
        size < static_cast<INT>(kPaletteBytes)) {
        raisePaletteFailure(sourceUnit, __LINE__);
    }
    // Allocated with the size GDI+ reported, which may exceed kPaletteBytes, because GetPalette is
    // told that same size.
    paletteBuffer = Core::ByteArray(static_cast<std::size_t>(size), false);
    auto* palette = reinterpret_cast<Gdiplus::ColorPalette*>(paletteBuffer.ptr());
    if (!succeeded(indexed.GetPalette(palette, size), "GdipGetImagePalette")) {
        raisePaletteFailure(sourceUnit, __LINE__);
    }
    std::uint8_t* bytes = paletteBuffer.ptr();
    const UINT flags = Gdiplus::PaletteFlagsHasAlpha;
    const UINT count = TransparentGifPalette::kEntries;
    std::memcpy(bytes + offsetof(Gdiplus::ColorPalette, Flags), &flags, sizeof flags);
    std::memcpy(bytes + offsetof(Gdiplus::ColorPalette, Count), &count, sizeof count);
    for (int i = 0; i < TransparentGifPalette::kEntries; ++i) {
        const ARGB color = TransparentGifPalette::entry(i);
        std::memcpy(bytes + offsetof(Gdiplus::ColorPalette, Entries) +
                        static_cast<std::size_t>(i) * sizeof(ARGB),
                    &color, sizeof color);
    }
    if (!succeeded(indexed.SetPalette(palette), "GdipSetImagePalette")) {
        raisePaletteFailure(sourceUnit, __LINE__);
    }
}

} // namespace

Core::AutoPtr<Gdiplus::Bitmap> indexTransparentGifPage(Gdiplus::Bitmap& page,
                                                       Core::ByteArray& paletteBuffer,
                                                       const char* sourceUnit) {
    const int width = static_cast<int>(page.GetWidth());
    const int height = static_cast<int>(page.GetHeight());
    // One check covers both getters: a GDI+ object remembers a failure until GetLastStatus reads
    // it.
    if (!succeeded(page.GetLastStatus(), "GdipGetImageWidth") || width <= 0 || height <= 0) {
        return {};
    }
    Core::AutoPtr<Gdiplus::Bitmap> indexed(
        new Gdiplus::Bitmap(width, height, Gdiplus::PixelFormat8bppIndexed),
        Core::Ownership::Owned);
    if (!succeeded(indexed->GetLastStatus(), "GdipCreateBitmapFromScan0")) {
        return {};
    }
    // The indexes written below get their colors only through this palette, so both must come from
    // TransparentGifPalette. paletteBuffer is already filled if a lock then fails and the handle
    // comes back empty.
    installPalette(*indexed, paletteBuffer, sourceUnit);
    {
        const LockedBits from(page, width, height, Gdiplus::ImageLockModeRead,
                              Gdiplus::PixelFormat32bppARGB);
        const LockedBits to(*indexed, width, height, Gdiplus::ImageLockModeWrite,
                            Gdiplus::PixelFormat8bppIndexed);
        if (!from.ok() || !to.ok()) {
            return {};
        }
        for (int y = 0; y < height; ++y) {
            // A 32bppARGB pixel lies in memory as blue, green, red, alpha, hence the order 2, 1,
            // 0, 3 in the indexOf call.
            const std::uint8_t* bgra = from.row(y);
            std::uint8_t* index = to.row(y);
            for (int x = 0; x < width; ++x, bgra += 4) {
                index[x] = TransparentGifPalette::indexOf(bgra[2], bgra[1], bgra[0], bgra[3]);
            }
        }
    }
    // Both locks ended with the block above. A new bitmap does not know the page's resolution, so
    // it is copied over.
    indexed->SetResolution(page.GetHorizontalResolution(), page.GetVerticalResolution());
    return indexed;
}

} // namespace Drawing::GDIPLUS::Raster
