#pragma once

#include "Core/AutoPtr.h"
#include "Core/ByteArray.h"
#include "platform/Gdiplus.h"

namespace Drawing::GDIPLUS::Raster {

// A transparent GIF page is drawn on a 32-bit ARGB bitmap like every
// transparent page (GDI+ draws on no indexed bitmap). For the encoder it is
// mapped onto the transparent GIF palette: an 8-bit indexed copy in which
// what was drawn keeps its nearest palette color and untouched (transparent)
// pixels take the transparent entry, which the GIF encoder writes as the
// transparent index.
//
// paletteBuffer receives the copy's ColorPalette bytes. Raises Core::Exception
// 36019 (unit `sourceUnit`) when the copy's palette cannot be read or set.
// Returns an empty handle when the page has no pixels to copy (its bitmap was
// never made); the copy has the page's resolution.
Core::AutoPtr<Gdiplus::Bitmap> indexTransparentGifPage(Gdiplus::Bitmap& page,
                                                       Core::ByteArray& paletteBuffer,
                                                       const char* sourceUnit);

} // namespace Drawing::GDIPLUS::Raster
