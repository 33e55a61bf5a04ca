// plenzo-filters: pictures of the image filter modes and of the color
// reduction modes, and their benchmark.
#include "DemoFiles.h"
#include "DemoPage.h"
#include "FilterBench.h"
#include "FilterPictures.h"

#include "Core/Exception.h"
#include "platform/Gdiplus.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Demo::parseNumber;

const char* usage() {
    return "Usage: plenzo-filters [options] FOLDER\n"
           "       plenzo-filters --bench\n"
           "\n"
           "Writes PNG pictures of the image filter and of the color reductions into\n"
           "FOLDER (made when missing):\n"
           "  filter-mode-M-radius-R.png  a sample image drawn on a transparent page\n"
           "                              with filter mode M (0 none, 1 blurred copy,\n"
           "                              2 soft shadow) and blur radius R\n"
           "  reduced-M.png               a page of the demo document reduced by color\n"
           "                              reduction mode M (24 none, 1 black and white,\n"
           "                              -24 gray, 8 256 colors, -8 256 grays)\n"
           "\n"
           "Options:\n"
           "  --radius R   a blur radius for the filter pictures, -1 to 11; repeat for\n"
           "               several (default 0, 3 and 8)\n"
           "  --page N     the demo page to reduce (1 = the first; default 1)\n"
           "  --dpi N      resolution of the pages, 1 to 600 (default 96)\n"
           "  --bench      time one filtered drawImage per mode and one mode-8\n"
           "               reduction of each demo page on a 300-dpi Letter page, the\n"
           "               reduction against a plain NeuQuant pass over its pixels\n"
           "  --help       this text\n";
}

struct Options {
    std::string folder;
    std::vector<float> radii;
    int page = 0;
    float dpi = 96.0f;
    bool bench = false;
};

// The options, or an error message (empty for --help).
bool parse(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        double number = 0.0;
        if (arg == "--help" || arg == "-h") {
            return false;
        }
        if (arg == "--bench") {
            options.bench = true;
        } else if (arg == "--radius" || arg == "--page" || arg == "--dpi") {
            if (i + 1 >= argc || !parseNumber(argv[i + 1], number)) {
                error = "option " + arg + " needs a number";
                return false;
            }
            ++i;
            if (arg == "--radius") {
                if (number < -1.0 || number > 11.0) {
                    error = "option --radius needs a radius from -1 to 11";
                    return false;
                }
                options.radii.push_back(static_cast<float>(number));
            } else if (arg == "--page") {
                const double pages = static_cast<double>(Demo::demoDocument().size());
                if (number < 1.0 || number > pages || number != std::floor(number)) {
                    error = "option --page needs a page number from 1 to " +
                            std::to_string(Demo::demoDocument().size());
                    return false;
                }
                options.page = static_cast<int>(number) - 1;
            } else {
                if (number < 1.0 || number > 600.0) {
                    error = "option --dpi needs a resolution from 1 to 600";
                    return false;
                }
                options.dpi = static_cast<float>(number);
            }
        } else if (!arg.empty() && arg[0] == '-') {
            error = "unknown option " + arg;
            return false;
        } else if (options.folder.empty()) {
            options.folder = arg;
        } else {
            error = "more than one folder";
            return false;
        }
    }
    if (options.folder.empty() && !options.bench) {
        error = "no folder";
        return false;
    }
    if (options.radii.empty()) {
        options.radii = {0.0f, 3.0f, 8.0f};
    }
    return true;
}

void run(const Options& options) {
    if (options.bench) {
        Demo::runFilterBenchmark();
        if (options.folder.empty()) {
            return;
        }
    }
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
    Options options;
    std::string error;
    if (!parse(argc, argv, options, error)) {
        if (error.empty()) {
            std::fputs(usage(), stdout);
            return 0;
        }
        std::fprintf(stderr, "plenzo-filters: %s\n\n%s", error.c_str(), usage());
        return 2;
    }
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) {
        std::fprintf(stderr, "plenzo-filters: the drawing platform could not start\n");
        return 1;
    }
    int result = 0;
    try {
        run(options);
    } catch (const Core::Exception& e) {
        std::fprintf(stderr, "plenzo-filters: %s\n", e.getMessage().toUtf8().c_str());
        result = 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "plenzo-filters: %s\n", e.what());
        result = 1;
    }
    Gdiplus::GdiplusShutdown(token);
    return result;
}
