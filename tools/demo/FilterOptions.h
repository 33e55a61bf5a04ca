#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace Demo {

// The command line of plenzo-filters.
struct FilterOptions {
    std::string folder;       // where the pictures go; empty with --bench alone
    std::vector<float> radii; // blur radii of the filter pictures
    int page = 0;             // zero-based demo page to reduce
    float dpi = 96.0f;
    bool bench = false;
    bool help = false; // --help: nothing else is set, the text is filterUsage()
};

// The parsed command line for a demo document of pageCount pages, or
// nothing with a one-line message in error.
std::optional<FilterOptions> parseFilterOptions(int argc, const char* const* argv,
                                                std::size_t pageCount, std::string& error);
const char* filterUsage();

} // namespace Demo
