// The page bitmap of every startPage: its pixel size, format, resolution,
// background and the Graphics that paints on it.
#include "Core/Log.h"
#include "Core/StringFormatStream.h"
#include "Drawing/Bitmap.h"
#include "platform/Gdiplus.h"
#include "raster/BitmapOutputContext.h"
#include "raster/PageGeometry.h"

#include <cmath>

namespace Drawing::GDIPLUS {

namespace {

constexpr ARGB kOpaqueWhite = 0xFFFFFFFFu;
constexpr ARGB kTransparentBlack = 0x00000000u;

// Whether the last page's bitmap can carry the next page: nothing else holds
// it (a copy of the context shares it, and keeps its pixels), and it has the
// size and format the next page needs.
bool reusable(const AutoPtr<Gdiplus::Bitmap>& page, int width, int height,
              Gdiplus::PixelFormat format) {
    if (width <= 0 || height <= 0 || !page.isUsable() || page.useCount() != 1) {
        return false;
    }
    Gdiplus::Bitmap& bitmap = *page;
    return static_cast<int>(bitmap.GetWidth()) == width &&
           static_cast<int>(bitmap.GetHeight()) == height && bitmap.GetPixelFormat() == format;
}

void traceUnusableSize(float pixelWidth, float pixelHeight) {
    if (Core::Log::isLoggingEnabled(Core::Log::Trace)) {
        Core::StringFormatStream text(
            "Raster output: a page of {0} x {1} pixels cannot be made; it is drawn on nothing");
        text << pixelWidth << pixelHeight;
        Core::Log::trace(text.getString());
    }
}

// A page the platform refuses for its size is lost with a bare 36009 when it
// is written; the log says why, once per page.
void warnOversizedPage(float pixelWidth, float pixelHeight) {
    Core::StringFormatStream text(
        "Raster output: a page of {0} x {1} pixels is larger than the largest page bitmap, {2} "
        "pixels a side; it is drawn on nothing and cannot be written");
    text << pixelWidth << pixelHeight << Raster::kLargestBitmapSide;
    Core::Log::warning(text.getString());
}

bool oversized(float pixelWidth, float pixelHeight) {
    const auto limit = static_cast<float>(Raster::kLargestBitmapSide);
    // Only finite sizes: NaN and infinities are bad input, traced as such.
    return (pixelWidth > limit && pixelWidth < HUGE_VALF) ||
           (pixelHeight > limit && pixelHeight < HUGE_VALF);
}

} // namespace

void BitmapOutputContext::createGraphicsOnBitmap(float width, float height) {
    const float resolutionX = encodingProperties.resolutionX;
    const float resolutionY = encodingProperties.resolutionY;
    const float zoom = encodingProperties.zoom;
    const bool transparent = encodingProperties.transparentBackground;

    pixelWidth = Raster::pagePixels(width, resolutionX, zoom);
    pixelHeight = Raster::pagePixels(height, resolutionY, zoom);
    // 0 for sizes that are not finite, not positive or absurd: GDI+ then
    // makes no bitmap, the page is drawn on nothing and its writing fails.
    const int bitmapWidth = Raster::wholePixels(pixelWidth);
    const int bitmapHeight = Raster::wholePixels(pixelHeight);
    if (oversized(pixelWidth, pixelHeight) && pixelWidth > 0.0f && pixelHeight > 0.0f) {
        warnOversizedPage(pixelWidth, pixelHeight);
    } else if (bitmapWidth == 0 || bitmapHeight == 0) {
        traceUnusableSize(pixelWidth, pixelHeight);
    }

    // Transparent pages of every format, GIF included, are drawn in 32-bit
    // ARGB; a GIF page is mapped onto its transparent palette when written.
    const Gdiplus::PixelFormat format =
        transparent ? Gdiplus::PixelFormat32bppARGB : Gdiplus::PixelFormat24bppRGB;

    // The old Graphics goes before the bitmap it painted on. A page of the
    // same size paints on the last page's pixels (cleared below): one page
    // buffer for a whole document. Otherwise the last page goes before the
    // new one is made, so that two pages are never held at once.
    graphics.reset();
    resampledPixels.reset();
    if (!reusable(pageBitmap, bitmapWidth, bitmapHeight, format)) {
        pageBitmap.reset();
        pageBitmap = AutoPtr<Gdiplus::Bitmap>(
            new Gdiplus::Bitmap(bitmapWidth, bitmapHeight, format), Core::Ownership::Owned);
    }
    pageBitmap->SetResolution(resolutionX, resolutionY);

    graphics =
        AutoPtr<Gdiplus::Graphics>(new Gdiplus::Graphics(pageBitmap.get()), Core::Ownership::Owned);
    // A first setting; initialize makes the final anti-aliasing choice.
    setProperty(Drawing::DrawingProperty{Drawing::DrawingProperty::AntiAliasing,
                                         Drawing::DrawingProperty::AntiAliasingOff});
    // Page units to pixels: resolution first, then zoom, both prepended.
    if (resolutionX != 96.0f || resolutionY != 96.0f) {
        graphics->ScaleTransform(resolutionX / 96.0f, resolutionY / 96.0f,
                                 Gdiplus::MatrixOrderPrepend);
    }
    if (zoom != 100.0f) {
        graphics->ScaleTransform(zoom / 100.0f, zoom / 100.0f, Gdiplus::MatrixOrderPrepend);
    }
    // Every pixel replaced (Clear copies the colour, alpha included), also on
    // a reused bitmap.
    graphics->Clear(Gdiplus::Color(transparent ? kTransparentBlack : kOpaqueWhite));
}

} // namespace Drawing::GDIPLUS
