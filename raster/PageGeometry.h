#pragma once

namespace Drawing::GDIPLUS::Raster {

// Page sizes arrive in 1/96 inch at zoom 100 %; a page side in pixels is
// units x zoom/100 x dpi/96. At exactly 96 dpi the shorter form is used,
// which rounds fewer times.
inline float pagePixels(float units, float resolution, float zoom) {
    if (resolution == 96.0f) {
        return units * zoom / 100.0f;
    }
    return resolution * (zoom * units) / 9600.0f;
}

// The longest page side, in pixels, that a raster page may have. Far beyond
// any real page (a letter page at 2400 dpi is 26400 pixels tall); larger
// sizes come from bad input and make no bitmap.
constexpr int kMaxPageSide = 1 << 16;

// The longest side of a page bitmap that the platform can make (the limit of
// its image surfaces). A larger page is drawn on nothing and writing it fails.
constexpr int kLargestBitmapSide = 32767;

// A pixel size truncated toward zero, or 0 (which no bitmap accepts) when it
// is not finite, negative or beyond kMaxPageSide: a plain cast would be
// undefined for such values.
inline int wholePixels(float pixels) {
    if (!(pixels >= 0.0f && pixels <= static_cast<float>(kMaxPageSide))) {
        return 0;
    }
    return static_cast<int>(pixels);
}

} // namespace Drawing::GDIPLUS::Raster
