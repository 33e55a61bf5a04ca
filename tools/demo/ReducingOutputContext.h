#pragma once

#include "raster/BitmapOutputContext.h"

namespace Demo {

// A bitmap context that writes each page reduced by the color reduction mode
// of its properties (the library's own contexts write pages unreduced). Mode
// 24 writes the page as drawn.
class ReducingOutputContext : public Drawing::GDIPLUS::BitmapOutputContext {
public:
    using BitmapOutputContext::BitmapOutputContext;

    void endPage() override;

    // The current page reduced, or an empty handle for mode 24.
    Core::AutoPtr<Gdiplus::Bitmap> reducePage();
    // The current page bitmap, owned by the context.
    Gdiplus::Bitmap* page() const { return pageBitmap.get(); }
};

} // namespace Demo
