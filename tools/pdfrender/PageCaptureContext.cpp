/*
 * Keeps an ended page's bitmap for the caller instead of encoding it.
 */
#include "PageCaptureContext.h"

#include "platform/Gdiplus.h"

#include <utility>

namespace PdfRender {

PageCaptureContext::PageCaptureContext(const Core::String& type,
                                       const Drawing::ImageEncodingProperties& properties)
    : BitmapOutputContext(type, Core::SmartPtr<Core::IO::Stream>(), properties, -1) {}

void PageCaptureContext::endPage() {
    // Rescaling comes first, so that the bitmap kept already has its final size.
    rescaleBitmap();
    captured = pageBitmap;
    ++pageIndex;
}

Core::AutoPtr<Gdiplus::Bitmap> PageCaptureContext::takePage() {
    // The exchange empties captured, so a second call returns nothing.
    return std::exchange(captured, Core::AutoPtr<Gdiplus::Bitmap>());
}

} // namespace PdfRender
