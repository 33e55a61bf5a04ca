// plenzo-pdfrender: renders PDF documents through the Plenzo drawing library.
// Poppler reads and interprets the file; every page is replayed as calls on
// the library's drawing interface, into image files or a multi-page TIFF.
#include "DocumentRenderer.h"
#include "PopplerSession.h"
#include "RenderOptions.h"

#include "Core/Log.h"
#include "platform/Gdiplus.h"

#include <signal.h>

#include <cstdio>
#include <exception>
#include <memory>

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

} // namespace

int main(int argc, char** argv) {
    // No mallopt: glibc's own mapping threshold rises to the size of each
    // mapped block freed, so a worker's page-sized buffers come from its
    // arena from the second page on while one-off large blocks (an image and
    // its resampled copies) are given back when freed. A fixed threshold
    // switches that off and kept those copies in the heap (README, "Pages on
    // several threads").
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
