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
};

// The parsed command line, or nothing with a message in error (empty for
// --help, whose text is in usage()).
std::optional<DemoOptions> parseOptions(int argc, char** argv, std::string& error, bool& help);
const char* usage();

} // namespace Demo
