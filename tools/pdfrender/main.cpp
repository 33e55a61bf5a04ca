// plenzo-pdfrender: renders PDF documents through the Plenzo drawing library.
// Poppler reads and interprets the file; every page is replayed as calls on
// the library's drawing interface, into image files or a multi-page TIFF.
#include "DocumentRenderer.h"
#include "PopplerSession.h"
#include "RenderOptions.h"

#include "Core/Log.h"
#include "platform/Gdiplus.h"

#include <malloc.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

namespace {

// The library logs its own exceptions; the tool reports failures itself and
// shows the library's lines only with -verbose.
class ToolLogSink : public Core::LogSink {
public:
    explicit ToolLogSink(bool showA) : show(showA) {}
    void write(int severity, const Core::String& text) override {
        if (show && severity != Core::Log::Trace) {
            std::fprintf(stderr, "plenzo-pdfrender: library: %s\n", text.toUtf8().c_str());
        }
    }

private:
    bool show;
};

// One worker keeps glibc's dynamic mapping threshold: it rises to the size
// of each mapped block freed, so the page buffers come from the heap from
// the second page on, while one-off large blocks (an image and its resampled
// copies) are mapped and given back, which keeps the peak low. With several
// workers, every mapping, unmapping and heap growth takes the process-wide
// memory-map lock that the page faults of all other workers wait on, so
// blocks up to 32 MiB stay in the arenas, and a worker's arena is made
// writable whole when it is created (a top pad of 64 MiB, the size of a
// thread's heap) instead of page by page as it grows. Neither touches
// memory: only what is used becomes resident.
void configureAllocator(int jobs) {
    if (jobs == 1) {
        return;
    }
    constexpr int kMiB = 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, 32 * kMiB);
    mallopt(M_TRIM_THRESHOLD, 128 * kMiB);
    mallopt(M_TOP_PAD, 64 * kMiB);
}

} // namespace

int main(int argc, char** argv) {
    // A closed pipe on standard output is an output that cannot be written:
    // reported and exited with 2 like any other, not a silent death.
    signal(SIGPIPE, SIG_IGN);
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
    configureAllocator(options->jobs);
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) {
        std::fprintf(stderr, "plenzo-pdfrender: the drawing platform could not start\n");
        return PdfRender::ExitRenderError;
    }
    Core::Log::setSink(std::make_shared<ToolLogSink>(options->verbose));
    int code = PdfRender::ExitOk;
    try {
        // Poppler's global parameters, made once before any worker starts.
        PdfRender::PopplerSession session;
        PdfRender::Reporter reporter(*options);
        for (std::size_t i = 0; i < options->inputs.size(); ++i) {
            const int one = PdfRender::renderDocument(PdfRender::documentOptions(*options, i),
                                                      session, reporter);
            if (code == PdfRender::ExitOk) {
                code = one;
            }
            if (one == PdfRender::ExitOutputError || one == PdfRender::ExitUsage) {
                break;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "plenzo-pdfrender: %s\n", e.what());
        code = PdfRender::ExitRenderError;
    }
    Core::Log::setSink(nullptr);
    Gdiplus::GdiplusShutdown(token);
    return code;
}
