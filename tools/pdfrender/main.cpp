// plenzo-pdfrender: renders PDF documents through the Plenzo drawing library.
// Poppler reads and interprets the file; every page is replayed as calls on
// the library's drawing interface, into image files or a multi-page TIFF.
#include "DocumentRenderer.h"
#include "RenderOptions.h"

#include "platform/Gdiplus.h"

#include <malloc.h>

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    // Pages allocate and free page-sized buffers (the page bitmap, the
    // encoder's copies). A fixed mapping threshold keeps every such buffer in
    // a mapping of its own that goes back to the system when freed; glibc's
    // moving threshold would put them in the heap after the first page,
    // where pages of different sizes fragment it and the peak grows.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    std::string error;
    const std::optional<PdfRender::RenderOptions> options =
        PdfRender::parseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "plenzo-pdfrender: %s\n\n%s", error.c_str(), PdfRender::usageText());
        return PdfRender::ExitUsage;
    }
    if (options->help) {
        std::fputs(PdfRender::usageText(), stdout);
        return PdfRender::ExitOk;
    }
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) {
        std::fprintf(stderr, "plenzo-pdfrender: the drawing platform could not start\n");
        return PdfRender::ExitRenderError;
    }
    int code = PdfRender::ExitRenderError;
    try {
        PdfRender::Reporter reporter(*options);
        code = PdfRender::renderDocument(*options, reporter);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "plenzo-pdfrender: %s\n", e.what());
    }
    Gdiplus::GdiplusShutdown(token);
    return code;
}
