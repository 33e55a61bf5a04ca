/*
 * Overrides the end of a page so that its bitmap is rescaled, reduced and then written.
 */
#include "ReducingOutputContext.h"

#include "platform/Gdiplus.h"

namespace Demo {

void ReducingOutputContext::endPage() {
    rescaleBitmap();
    if (selectedPage < 0 || selectedPage == pageIndex) {
        const Core::AutoPtr<Gdiplus::Bitmap> reduced = reducePage();
        writeToBuffer(reduced.isUsable() ? reduced.get() : pageBitmap.get(), nullptr, false, false);
    }
    // Skipped pages count too, which keeps selectedPage matched to document positions.
    ++pageIndex;
}

Core::AutoPtr<Gdiplus::Bitmap> ReducingOutputContext::reducePage() {
    return processColorReduction(pageBitmap.get());
}

} // namespace Demo
