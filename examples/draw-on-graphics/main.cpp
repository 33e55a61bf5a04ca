// The same kind of page drawn onto the caller's own Gdiplus::Graphics (here on
// a bitmap of its own), then checked pixel by pixel.
#include "Core/Exception.h"
#include "Core/SmartPtr.h"
#include "Drawing/Brush.h"
#include "Drawing/Color.h"
#include "Drawing/Font.h"
#include "graphics/GraphicsOutputContext.h"
#include "platform/Gdiplus.h"

#include <cstdio>

using Core::SmartPtr;

namespace {

SmartPtr<Drawing::Brush> solid(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return SmartPtr<Drawing::Brush>(
        new Drawing::SolidColorBrush(SmartPtr<Drawing::Color>(new Drawing::RGBColor(r, g, b))));
}

// Draws on the caller's surface and reports whether a pixel inside the
// rectangle came out red and one outside stayed white.
bool drawAndCheck() {
    Gdiplus::Bitmap bitmap(200, 100, Gdiplus::PixelFormat32bppARGB);
    Gdiplus::Graphics graphics(&bitmap);
    graphics.Clear(Gdiplus::Color(255, 255, 255, 255));
    {
        // No image cache: every image is converted afresh.
        Drawing::GDIPLUS::GraphicsOutputContext context(graphics, nullptr);
        context.startPage(Drawing::SizeF(200.0f, 100.0f));
        context.setFill(solid(255, 0, 0));
        context.drawRectangle(10.0f, 10.0f, 80.0f, 40.0f, 0.0f, 0.0f);
        context.setFill(solid(0, 0, 0));
        context.setFont(SmartPtr<Drawing::Font>(new Drawing::Font(u"DejaVu Sans", 14.0f)));
        context.drawText(u"caller's surface", 0, 10.0f, 80.0f, 0.0f, false);
        context.endPage();
    }
    Gdiplus::Color inside;
    Gdiplus::Color outside;
    bitmap.GetPixel(50, 30, &inside);
    bitmap.GetPixel(150, 30, &outside);
    std::printf("inside %08X, outside %08X\n", static_cast<unsigned>(inside.GetValue()),
                static_cast<unsigned>(outside.GetValue()));
    return inside.GetValue() == 0xFFFF0000u && outside.GetValue() == 0xFFFFFFFFu;
}

} // namespace

int main() {
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) {
        std::fprintf(stderr, "draw-on-graphics: the drawing platform could not start\n");
        return 1;
    }
    int result = 1;
    try {
        result = drawAndCheck() ? 0 : 1;
    } catch (const Core::Exception& e) {
        std::fprintf(stderr, "draw-on-graphics: %s\n", e.getMessage().toUtf8().c_str());
    }
    Gdiplus::GdiplusShutdown(token);
    return result;
}
