#include "raster/MultiframeOutputContext.h"

#include "Core/Exception.h"
#include "Core/Messages.h"
#include "platform/Gdiplus.h"

namespace Drawing::GDIPLUS {

SmartPtr<Drawing::IOutputContext>
MultiframeOutputContext::create(const Core::String& type, SmartPtr<Core::IO::Stream> stream,
                                const Drawing::ImageEncodingProperties& properties) {
    return SmartPtr<Drawing::IOutputContext>(new MultiframeOutputContext(type, stream, properties));
}

MultiframeOutputContext::MultiframeOutputContext(const Core::String& type,
                                                 SmartPtr<Core::IO::Stream> stream,
                                                 const Drawing::ImageEncodingProperties& properties)
    : BitmapOutputContext(type, stream, properties, -1) {}

MultiframeOutputContext::MultiframeOutputContext(const MultiframeOutputContext& other) = default;

MultiframeOutputContext&
MultiframeOutputContext::operator=(const MultiframeOutputContext& other) = default;

// encoderImage, firstPage, lastPage, then the base: members in reverse order.
MultiframeOutputContext::~MultiframeOutputContext() = default;

void MultiframeOutputContext::endPage() {
    rescaleBitmap();
    const AutoPtr<Gdiplus::Bitmap> current = pageBitmap;
    addFrame(current);
}

void MultiframeOutputContext::addFrame(const AutoPtr<Gdiplus::Bitmap>& current) {
    // Checked before the page is kept: found only when it is written, one
    // page later, the failure would be taken for the next page's and would
    // stay in the way of every page after it.
    if (!current.isUsable() || current->GetLastStatus() != Gdiplus::Ok ||
        current->GetWidth() == 0 || current->GetHeight() == 0) {
        Core::raise(Core::Exception(Core::Messages::ImageSaveFailed), "MultiframeOutputContext",
                    __LINE__);
    }
    if (!firstPage.isEmpty()) {
        saveFrame(false);
    } else {
        firstPage = current;
    }
    lastPage = current;
}

void MultiframeOutputContext::endDocument() {
    if (!firstPage.isEmpty()) {
        saveFrame(true);
    }
}

bool MultiframeOutputContext::saveFrame(bool lastFrame) {
    // Pages are told apart by their handles: the first page is the one held in
    // both.
    const bool first = lastPage == firstPage;
    if (first) {
        encoderImage = firstPage;
    }
    const AutoPtr<Gdiplus::Bitmap> frame = first ? firstPage : lastPage;
    if (outputStream.isNull()) {
        return false;
    }
    return writeToBuffer(encoderImage.get(), frame.get(), first, lastFrame);
}

} // namespace Drawing::GDIPLUS
