// plenzo-filters: pictures of the image filter modes and of the color
// reduction modes, and their benchmark.
#include "DemoPage.h"
#include "FilterBench.h"
#include "FilterOptions.h"
#include "FilterPictures.h"

#include "Core/Exception.h"
#include "platform/Gdiplus.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace {

// With --bench and no folder only the benchmark runs; with both, the pictures follow it.
void run(const Demo::FilterOptions& options) {
    if (options.bench) {
        Demo::runFilterBenchmark();
        if (options.folder.empty()) {
            return;
        }
    }
    // A folder that already exists is fine. A failure throws, and main reports it through its
    // std::exception handler.
    std::filesystem::create_directories(options.folder);
    Drawing::ImageEncodingProperties properties;
    properties.resolutionX = options.dpi;
    properties.resolutionY = options.dpi;
    for (const std::string& path :
         Demo::writeFilterPictures(options.folder, options.radii, properties)) {
        std::printf("%s\n", path.c_str());
    }
    for (const std::string& path :
         Demo::writeReducedPages(options.folder, options.page, properties)) {
        std::printf("%s\n", path.c_str());
    }
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    const std::optional<Demo::FilterOptions> options =
        Demo::parseFilterOptions(argc, argv, Demo::demoDocument().size(), error);
    // Exit codes: 2 for a bad command line, 1 when GDI+ cannot start or the work throws, 0 for
    // success and for --help.
    if (!options) {
        std::fprintf(stderr, "plenzo-filters: %s\n\n%s", error.c_str(), Demo::filterUsage());
        return 2;
    }
    // Answered before GDI+ is started, so the help text does not depend on it.
    if (options->help) {
        std::fputs(Demo::filterUsage(), stdout);
        return 0;
    }
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) {
        std::fprintf(stderr, "plenzo-filters: the drawing platform could not start\n");
        return 1;
    }
    int result = 0;
    try {
        // The contexts live inside the functions called from here, so they are destroyed before
        // GdiplusShutdown, as GDI+ requires.
        run(*options);
    } catch (const Core::Exception& e) {
        std::fprintf(stderr, "plenzo-filters: %s\n", e.getMessage().toUtf8().c_str());
        result = 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "plenzo-filters: %s\n", e.what());
        result = 1;
    }
    // Reached after success and after a caught exception alike, because the handlers only set the
    // result.
    Gdiplus::GdiplusShutdown(token);
    return result;
}
