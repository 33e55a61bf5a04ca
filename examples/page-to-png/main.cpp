// One page of shapes and text, encoded as a PNG file.
//
//   page-to-png OUT.png
#include "Core/Exception.h"
#include "Core/IO/FileStream.h"
#include "Core/SmartPtr.h"
#include "Drawing/Brush.h"
#include "Drawing/Color.h"
#include "Drawing/Font.h"
#include "Drawing/ImageEncodingProperties.h"
#include "Drawing/Path.h"
#include "Drawing/Stroke.h"
#include "platform/Gdiplus.h"
#include "raster/BitmapOutputContext.h"

#include <cstdio>

using Core::SmartPtr;

namespace {

SmartPtr<Drawing::Color> rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return SmartPtr<Drawing::Color>(new Drawing::RGBColor(r, g, b));
}

// Works through the IOutputContext interface alone, so the page can go to any context whose
// document is already started. Fill and stroke stay in force until replaced: the first pair serves
// the rectangle, the ellipse and the triangle.
void drawPage(Drawing::IOutputContext& page) {
    page.startPage(Drawing::SizeF(400.0f, 300.0f));
    page.setFill(SmartPtr<Drawing::Brush>(new Drawing::SolidColorBrush(rgb(200, 30, 30))));
    page.setStroke(SmartPtr<Drawing::Stroke>(new Drawing::Stroke(rgb(20, 20, 120), 4.0f)));
    page.drawRectangle(40.0f, 40.0f, 160.0f, 100.0f, 0.0f, 0.0f);
    page.drawEllipse(300.0f, 90.0f, 60.0f, 40.0f); // centre and radii

    SmartPtr<Drawing::Path> triangle(new Drawing::Path());
    // y grows downwards, so (140, 170) is the apex above a base at y = 260; close() adds that
    // base, from (220, 260) back to (60, 260).
    triangle->moveTo(60.0f, 260.0f).lineTo(140.0f, 170.0f).lineTo(220.0f, 260.0f).close();
    page.drawPath(triangle);

    // Must come after the shapes, since it replaces their red fill for what follows.
    page.setFill(SmartPtr<Drawing::Brush>(new Drawing::SolidColorBrush(rgb(20, 20, 20))));
    page.setFont(SmartPtr<Drawing::Font>(new Drawing::Font(u"DejaVu Sans", 20.0f)));
    page.drawText(u"Hello from Plenzo", 0, 200.0f, 220.0f, 0.0f, false);
    page.endPage();
}

} // namespace

int main(int argc, char** argv) {
    // argc counts the program name, so 2 means exactly one argument; exit code 2 tells wrong usage
    // from the 1 of a failed run.
    if (argc != 2) {
        std::fprintf(stderr, "usage: page-to-png OUT.png\n");
        return 2;
    }
    // The platform is started once per process, before the first context.
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) {
        std::fprintf(stderr, "page-to-png: the drawing platform could not start\n");
        return 1;
    }
    int result = 0;
    // The block also bounds lifetimes: context and file are destroyed on leaving it, normally or
    // by exception, and so before GdiplusShutdown, which GDI+ objects must not outlive.
    try {
        SmartPtr<Core::IO::Stream> file(new Core::IO::FileStream(Core::String::fromUtf8(argv[1]),
                                                                 Core::IO::FileStream::Create));
        Drawing::ImageEncodingProperties properties; // 96 dpi, 100 %
        // Page 0 only: a PNG holds one page.
        Drawing::GDIPLUS::BitmapOutputContext context(u"image/png", file, properties, 0);
        context.startDocument();
        drawPage(context);
        context.endDocument();
    } catch (const Core::Exception& e) {
        std::fprintf(stderr, "page-to-png: %s\n", e.getMessage().toUtf8().c_str());
        // Recorded rather than returned here, so that the shutdown below still runs.
        result = 1;
    }
    Gdiplus::GdiplusShutdown(token);
    return result;
}
