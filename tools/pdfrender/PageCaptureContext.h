#pragma once

#include "raster/BitmapOutputContext.h"

namespace PdfRender {

// A bitmap context that encodes nothing: each ended page (rescaled to the
// target size, when one is set) is kept for the caller to take, so that pages
// drawn on several threads can be written as the frames of one file in page
// order. The next page draws on a bitmap of its own while the last one is
// still held.
class PageCaptureContext : public Drawing::GDIPLUS::BitmapOutputContext {
public:
    PageCaptureContext(const Core::String& type,
                       const Drawing::ImageEncodingProperties& properties);

    void endPage() override;
    // The last ended page; empty when none is held. The context lets go of it.
    Core::AutoPtr<Gdiplus::Bitmap> takePage();

private:
    Core::AutoPtr<Gdiplus::Bitmap> captured;
};

} // namespace PdfRender
