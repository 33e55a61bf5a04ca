#pragma once

#include "Drawing/ImageEncodingProperties.h"

#include <optional>
#include <string>

namespace Demo {

struct DemoOptions {
    std::string output; // file path; pages after the first get "-2", "-3" ... before the extension
    std::string mimeType;   // from --format or the output's extension
    bool multipage = false; // every page as a frame of one TIFF
    int page = -1;          // zero-based page to write, -1 for all
    Drawing::ImageEncodingProperties properties;

    // Printing (--print): the document goes to this printer as one job, or
    // into printOutput when that is set, instead of into image files.
    std::string printer;
    std::string printOutput;
    std::string tray; // bin number or name; empty: the bin of the form
    int copies = -1;  // -1: the printer's
    bool duplex = false;
    std::string paper = "a4"; // "a4", "letter", or "page" (each page's own size)

    bool help = false; // --help: nothing else is set, the text is usage()
};

// The parsed command line, or nothing with a one-line message in error.
std::optional<DemoOptions> parseOptions(int argc, const char* const* argv, std::string& error);
const char* usage();

} // namespace Demo
