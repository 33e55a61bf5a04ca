// plenzo-demo: renders the built-in demo page through a GraphicsOutputContext
// on a bitmap and writes it as PNG.
#include "DemoPage.h"
#include "common/PngFile.h"

#include "graphics/GraphicsOutputContext.h"
#include "platform/Gdiplus.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr const char* kUsage =
    "Usage: plenzo-demo [--help] OUTPUT.png\n"
    "\n"
    "Renders a small built-in page (filled shapes under a matrix, a clip of two\n"
    "circles) through the library's drawing context and writes it as a PNG.\n";

int render(const std::string& outputPath) {
    using namespace Gdiplus;
    GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (GdiplusStartup(&token, &input, nullptr) != Ok) {
        std::fprintf(stderr, "plenzo-demo: the drawing platform could not start\n");
        return 1;
    }
    int result = 0;
    {
        const int width = static_cast<int>(Demo::kPageWidth);
        const int height = static_cast<int>(Demo::kPageHeight);
        Bitmap bitmap(width, height, PixelFormat24bppRGB);
        Graphics graphics(&bitmap);
        graphics.Clear(Color(255, 255, 255, 255));
        {
            Core::SmartPtr<Drawing::GDIPLUS::GraphicsOutputContext> context(
                new Drawing::GDIPLUS::GraphicsOutputContext(graphics, nullptr));
            context->startDocument();
            Demo::drawPage(*context);
            context->endDocument();
        }
        BitmapData data{};
        Rect all(0, 0, width, height);
        if (bitmap.LockBits(&all, ImageLockModeRead, PixelFormat24bppRGB, &data) != Ok) {
            std::fprintf(stderr, "plenzo-demo: cannot read the page's pixels\n");
            result = 1;
        } else {
            const std::string error = Tools::writePng(outputPath, width, height, data.Stride,
                                                      static_cast<const std::uint8_t*>(data.Scan0),
                                                      Tools::PixelLayout::Bgr24);
            bitmap.UnlockBits(&data);
            if (!error.empty()) {
                std::fprintf(stderr, "plenzo-demo: %s\n", error.c_str());
                result = 1;
            }
        }
    }
    GdiplusShutdown(token);
    return result;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc != 2 || argv[1][0] == '-' || argv[1][0] == '\0') {
        std::fputs(kUsage, stderr);
        return 2;
    }
    try {
        return render(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "plenzo-demo: %s\n", e.what());
        return 1;
    }
}
