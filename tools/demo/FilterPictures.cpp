/*
 * Builds a sample image in memory and writes two sets of PNG files: that image under each filter
 * mode and radius, and one demo page under each color reduction mode. Every picture gets its own
 * file stream and context and runs through the same sequence of document start, page start,
 * drawing, page end and document end. Settings that differ between pictures are made on copies of
 * the caller's properties.
 */
#include "FilterPictures.h"

#include "DemoFiles.h"
#include "DemoPage.h"
#include "DemoPaint.h"
#include "ReducingOutputContext.h"

#include "Core/IO/FileStream.h"

#include <cmath>
#include <cstring>
#include <sstream>

namespace Demo {

namespace {

using Core::SmartPtr;

std::string radiusText(float radius) {
    std::ostringstream text;
    text << radius;
    return text.str();
}

// Straight-alpha pixel bytes in memory order blue, green, red, alpha.
void put(std::uint8_t* p, int r, int g, int b, int a) {
    p[0] = static_cast<std::uint8_t>(b);
    p[1] = static_cast<std::uint8_t>(g);
    p[2] = static_cast<std::uint8_t>(r);
    p[3] = static_cast<std::uint8_t>(a);
}

} // namespace

SmartPtr<Drawing::Image> filterSampleImage() {
    const int w = 200;
    const int h = 140;
    // Four bytes a pixel with no row padding: 200 * 140 * 4 = 112000.
    Core::ByteArray pixels(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t pixel = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                      static_cast<std::size_t>(x);
            std::uint8_t* p = pixels.ptr() + pixel * 4;
            // Each pixel starts fully transparent, then the tests below run from back to front.
            // put overwrites instead of blending, so the last matching shape decides the pixel.
            put(p, 0, 0, 0, 0);
            const float dx = static_cast<float>(x - 60);
            const float dy = static_cast<float>(y - 70);
            // Center (60, 70) and radius 50: the disc reaches to about x = 110 and so runs under
            // the left edge of the square, which starts at 100.
            if (std::sqrt(dx * dx + dy * dy) < 50.0f) {
                put(p, 220, 40, 40, 255); // a red disc
            }
            if (x >= 100 && x < 180 && y >= 30 && y < 110) {
                put(p, 30, 90, 200, 255); // a blue square over it
            }
            // Alpha 140 replaces the blue pixel's 255, so the page shows through here, not the
            // square.
            if (x >= 120 && x < 160 && y >= 50 && y < 90) {
                put(p, 250, 210, 40, 140); // a translucent yellow window in it
            }
            // Rows 120 to 125 lie below the disc and the square, so the bar touches neither.
            if (y >= 120 && y < 126 && x >= 10 && x < 190) {
                put(p, 0, 0, 0, 255); // a black bar: the color view makes it white
            }
        }
    }
    return SmartPtr<Drawing::Image>(
        new Drawing::Image(w, h, pixels, Drawing::ColorSpace::rgb(), Drawing::ImageFormatPng));
}

std::vector<std::string> writeFilterPictures(const std::string& folder,
                                             const std::vector<float>& radii,
                                             const Drawing::ImageEncodingProperties& properties) {
    Drawing::ImageEncodingProperties transparent = properties;
    transparent.transparentBackground = true;
    std::vector<std::string> written;
    const SmartPtr<Drawing::Image> image = filterSampleImage();
    for (const int mode : {0, 1, 2}) {
        for (const float radius : radii) {
            const std::string path = folder + "/filter-mode-" + std::to_string(mode) + "-radius-" +
                                     radiusText(radius) + ".png";
            SmartPtr<Drawing::GDIPLUS::BitmapOutputContext> context(
                new Drawing::GDIPLUS::BitmapOutputContext("image/png", createFile(path),
                                                          transparent, -1));
            context->startDocument();
            // The 200 x 140 image drawn at (40, 40) leaves 40 units free on the left and right and
            // 20 below, which gives a blur some room to spread.
            context->startPage(Drawing::SizeF(280.0f, 200.0f));
            // A green frame drawn before the filter: the filter works on the
            // whole page, so it is filtered too.
            context->setFill(solid(40, 160, 60));
            context->drawRectangle(10.0f, 10.0f, 260.0f, 12.0f, 0.0f, 0.0f);
            // Radius first, then mode, the reverse of their order in the file name.
            context->enableFilter({radius, mode});
            context->drawImage(image, 40.0f, 40.0f, 200.0f, 140.0f, 0);
            context->endPage();
            context->endDocument();
            written.push_back(path);
        }
    }
    return written;
}

std::vector<std::string> writeReducedPages(const std::string& folder, int page,
                                           const Drawing::ImageEncodingProperties& properties) {
    // at() throws for a page outside the document; a negative number turns into a huge index and
    // throws as well.
    const DemoPage& demo = demoDocument().at(static_cast<std::size_t>(page));
    std::vector<std::string> written;
    for (const int mode : {24, 1, -24, 8, -8}) {
        // The mode keeps its sign, so -24 gives "reduced--24.png", distinct from "reduced-24.png".
        const std::string path = folder + "/reduced-" + std::to_string(mode) + ".png";
        Drawing::ImageEncodingProperties reduced = properties;
        reduced.colorReduction = mode;
        SmartPtr<ReducingOutputContext> context(
            new ReducingOutputContext("image/png", createFile(path), reduced, -1));
        context->startDocument();
        context->startPage(Drawing::SizeF(demo.width, demo.height));
        demo.draw(*context);
        // The reduction takes place in this call, once the page is completely drawn.
        context->endPage();
        context->endDocument();
        written.push_back(path);
    }
    return written;
}

} // namespace Demo
