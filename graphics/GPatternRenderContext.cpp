/*
 * Gives the inherited drawing operations a bitmap of this object's own to paint on, by installing
 * a surface over it in the base's graphics member. When any step fails, graphics stays unset and
 * drawing frames are inactive.
 */
#include "graphics/GPatternRenderContext.h"

#include "Core/Exception.h"
#include "GPImage/GPImage.h"
#include "graphics/WholeUnits.h"
#include "platform/Gdiplus.h"

namespace Drawing::GDIPLUS {

GPatternRenderContext::GPatternRenderContext(float width, float height) {
    const std::optional<int> pixelWidth = truncateToInt(width);
    const std::optional<int> pixelHeight = truncateToInt(height);
    if (pixelWidth && pixelHeight) {
        bitmap = std::make_unique<Gdiplus::Bitmap>(*pixelWidth, *pixelHeight, 0,
                                                   Gdiplus::PixelFormat32bppARGB, nullptr);
        if (bitmap->GetLastStatus() == Gdiplus::Ok) {
            graphics = AutoPtr<Gdiplus::Graphics>(Gdiplus::Graphics::FromImage(bitmap.get()),
                                                  Core::Ownership::Owned);
        }
    }
    // Gets the untruncated size: 10.9 x 5.2 makes a 10 x 5 bitmap but a 10.9 x 5.2 page.
    GraphicsOutputContext::startPage(Drawing::SizeF(width, height));
}

// Base members outlive this class's own, so without the explicit reset the bitmap would be
// destroyed first.
GPatternRenderContext::~GPatternRenderContext() {
    endDocument();
    // The surface goes before the bitmap it paints on.
    graphics.reset();
}

Core::String GPatternRenderContext::getHashKey() {
    const SmartPtr<Drawing::GP::GPImage> image = Drawing::GP::GPImage::loadFromBitmap(bitmap.get());
    if (!image) {
        Core::raise(Core::NullPointerException(), "GPatternRenderContext", __LINE__);
    }
    return image->getHashKey();
}

} // namespace Drawing::GDIPLUS
