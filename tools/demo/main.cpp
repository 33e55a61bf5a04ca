// plenzo-demo: renders the built-in demo document through the library's
// bitmap contexts into image files, or prints it on a printer.
#include "DemoFiles.h"
#include "DemoOptions.h"
#include "DemoPage.h"
#include "DemoPrint.h"

#include "Core/Exception.h"
#include "Core/IO/FileStream.h"
#include "platform/Gdiplus.h"
#include "raster/BitmapOutputContext.h"
#include "raster/MultiframeOutputContext.h"

#include <cstdio>
#include <string>

namespace {

using Core::SmartPtr;
using Demo::createFile;

// OUTPUT for the first page, OUTPUT with "-N" before the extension for page N.
std::string pagePath(const std::string& output, int pageIndex) {
    // The first page keeps the name exactly as the user gave it.
    if (pageIndex == 0) {
        return output;
    }
    const auto slash = output.rfind('/');
    auto dot = output.rfind('.');
    // A dot before the last slash belongs to a folder, not to an extension. Page index 1 turns
    // "a/b.png" into "a/b-2.png" and "out.d/picture" into "out.d/picture-2".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        dot = output.size();
    }
    return output.substr(0, dot) + "-" + std::to_string(pageIndex + 1) + output.substr(dot);
}

void render(const Demo::DemoOptions& options) {
    const Core::String mime(options.mimeType.c_str());
    if (options.multipage) {
        // A single context takes the whole document and one file holds all pages; options.page is
        // not consulted on this path.
        SmartPtr<Drawing::IOutputContext> context =
            Drawing::GDIPLUS::MultiframeOutputContext::create(mime, createFile(options.output),
                                                              options.properties);
        Demo::drawDocument(*context);
        std::printf("%s: %zu pages\n", options.output.c_str(), Demo::demoDocument().size());
        return;
    }
    // One file per page: the document is drawn once for each, writing only
    // that page.
    const int pages = static_cast<int>(Demo::demoDocument().size());
    for (int page = 0; page < pages; ++page) {
        // A negative page selects all of them. The index is zero-based here and printed one
        // higher.
        if (options.page >= 0 && options.page != page) {
            continue;
        }
        // The suffix follows the position in the document even when one page is selected: index 2
        // alone still writes a "-3" file.
        const std::string path = pagePath(options.output, page);
        // The last argument is the page this context writes. The whole document is drawn into it
        // regardless, so the context can count pages up to its own.
        SmartPtr<Drawing::IOutputContext> context(new Drawing::GDIPLUS::BitmapOutputContext(
            mime, createFile(path), options.properties, page));
        Demo::drawDocument(*context);
        std::printf("%s: page %d, %s\n", path.c_str(), page + 1,
                    Demo::demoDocument()[static_cast<std::size_t>(page)].title);
    }
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    const std::optional<Demo::DemoOptions> options = Demo::parseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "plenzo-demo: %s\n\n%s", error.c_str(), Demo::usage());
        return 2;
    }
    if (options->help) {
        std::fputs(Demo::usage(), stdout);
        return 0;
    }
    // parseOptions is not given the page count, so the upper bound is checked here. In a document
    // of three pages, indexes 0 to 2 pass and 3 is refused like any other bad command line.
    if (options->page >= static_cast<int>(Demo::demoDocument().size())) {
        std::fprintf(stderr, "plenzo-demo: the document has %zu pages\n",
                     Demo::demoDocument().size());
        return 2;
    }

    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) {
        std::fprintf(stderr, "plenzo-demo: the drawing platform could not start\n");
        return 1;
    }
    int result = 0;
    try {
        // A printer name selects printing; without one the pages go to image files. Both need GDI+
        // running, so this comes after the startup.
        if (!options->printer.empty()) {
            std::printf("%s\n", Demo::printDocument(*options).c_str());
        } else {
            render(*options);
        }
    } catch (const Core::Exception& e) {
        std::fprintf(stderr, "plenzo-demo: %s\n", e.getMessage().toUtf8().c_str());
        result = 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "plenzo-demo: %s\n", e.what());
        result = 1;
    }
    // The exception handlers above fall through to here, so the platform is shut down after a
    // failure too. The contexts made in render and printDocument are gone by then.
    Gdiplus::GdiplusShutdown(token);
    return result;
}
