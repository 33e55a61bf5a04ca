// Construction, copying, the page lifecycle, the anti-aliasing choice and the
// plain accessors of the bitmap context.
#include "raster/BitmapOutputContext.h"

#include "Core/Application.h"
#include "Core/Log.h"
#include "Core/Messages.h"
#include "Drawing/Bitmap.h"
#include "platform/Gdiplus.h"
#include "raster/OutputFormat.h"

namespace Drawing::GDIPLUS {

BitmapOutputContext::BitmapOutputContext(const Core::String& type,
                                         SmartPtr<Core::IO::Stream> stream,
                                         const Drawing::ImageEncodingProperties& properties,
                                         int page)
    : mimeType(type), encodingProperties(properties), outputStream(stream), selectedPage(page) {
    // Its pages are its own: nobody watches the paths of their glyphs.
    glyphsFromCoverage = true;
    if (mimeType.str() == Raster::kJpegMimeType) {
        // JPEG has no alpha channel: its pages are always opaque white. The
        // warning is for a caller who asked for transparency, not for every
        // JPEG document.
        if (encodingProperties.transparentBackground) {
            Core::Log::warning(Core::String::formatS(Core::Messages::JpegTransparencyIgnored));
        }
        encodingProperties.transparentBackground = false;
    }
}

BitmapOutputContext::BitmapOutputContext(const BitmapOutputContext& other) = default;

BitmapOutputContext& BitmapOutputContext::operator=(const BitmapOutputContext& other) = default;

BitmapOutputContext::~BitmapOutputContext() {
    // A Graphics must not outlive the bitmap it paints on; the page bitmap and
    // then its pixel owner go next, with the members.
    graphics.reset();
}

void BitmapOutputContext::startDocument() {}

void BitmapOutputContext::endDocument() {}

void BitmapOutputContext::startPage(const Drawing::SizeF& size) {
    pageSize = size;
    initialize(size.width, size.height);
}

void BitmapOutputContext::endPage() {
    rescaleBitmap();
    if (selectedPage < 0 || selectedPage == pageIndex) {
        writeToBuffer(pageBitmap.get(), nullptr, false, false);
    }
    ++pageIndex;
}

void BitmapOutputContext::initialize(float width, float height) {
    createGraphicsOnBitmap(width, height);
    setProperty(smoothingForPage());
    dpiX = encodingProperties.resolutionX;
    dpiY = encodingProperties.resolutionY;
}

Drawing::DrawingProperty BitmapOutputContext::smoothingForPage() const {
    if (encodingProperties.smoothing.value != Drawing::DrawingProperty::AntiAliasingDefault) {
        return encodingProperties.smoothing;
    }
    // Read for every page, so a changed configuration applies from the next one.
    const Core::String configured =
        Core::Application::getStringConfigValue("ImageOutputSmoothing", Core::String());
    Drawing::DrawingProperty property;
    property.kind = Drawing::DrawingProperty::AntiAliasing;
    if (configured.compareNoCase("Smooth") == 0) {
        property.value = Drawing::DrawingProperty::AntiAliasingOn;
    } else if (configured.compareNoCase("None") == 0) {
        property.value = Drawing::DrawingProperty::AntiAliasingOff;
    } else {
        property.value = Drawing::DrawingProperty::AntiAliasingDefault;
    }
    return property;
}

float BitmapOutputContext::getDpiX() {
    return dpiX;
}

float BitmapOutputContext::getDpiY() {
    return dpiY;
}

const Drawing::ImageEncodingProperties& BitmapOutputContext::getImageEncodingProperties() const {
    return encodingProperties;
}

void BitmapOutputContext::enableFilter(FilterParams params) {
    filter = params;
}

SmartPtr<Core::IO::Stream> BitmapOutputContext::getBitmapStream() {
    return outputStream;
}

} // namespace Drawing::GDIPLUS
