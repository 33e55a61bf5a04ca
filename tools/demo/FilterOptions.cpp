/*
 * Turns the command line of plenzo-filters into FilterOptions. A syntax table ties each option to
 * a small handler that checks the value and stores it, and the shared parser calls these while it
 * walks the arguments. Rules that concern the command line as a whole, such as a missing folder or
 * default radii, are applied after parsing.
 */
#include "FilterOptions.h"

#include "OptionParser.h"

#include <cmath>
#include <string_view>

namespace Demo {

const char* filterUsage() {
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

std::optional<FilterOptions> parseFilterOptions(int argc, const char* const* argv,
                                                std::size_t pageCount, std::string& error) {
    using Tools::OptionArgument;
    using Tools::OptionValue;
    FilterOptions options;
    // Option numbers arrive as floating point, so the count is converted once for the range check.
    const double pages = static_cast<double>(pageCount);
    Tools::CommandLineSyntax syntax;
    // A handler returns an empty string to accept a value and a message to refuse it. The handlers
    // hold references to the local options, so the table must not outlive this function.
    syntax.options = {
        Tools::switchOn({"--help", "-h"}, options.help),
        Tools::switchOn({"--bench"}, options.bench),
        {{"--radius"},
         OptionValue::Number,
         [&options](const OptionArgument& a) {
             if (a.number < -1.0 || a.number > 11.0) {
                 return std::string("option --radius needs a radius from -1 to 11");
             }
             // Repeated options add up in the order given; equal radii are not merged.
             options.radii.push_back(static_cast<float>(a.number));
             return std::string();
         }},
        {{"--page"},
         OptionValue::Number,
         [&options, pages](const OptionArgument& a) {
             // The comparison with floor refuses fractions such as 2.5. A valid number is stored
             // zero-based, so --page 3 becomes 2.
             if (a.number < 1.0 || a.number > pages || a.number != std::floor(a.number)) {
                 return "option --page needs a page number from 1 to " +
                        std::to_string(static_cast<long>(pages));
             }
             options.page = static_cast<int>(a.number) - 1;
             return std::string();
         }},
        {{"--dpi"},
         OptionValue::Number,
         [&options](const OptionArgument& a) {
             if (a.number < 1.0 || a.number > 600.0) {
                 return std::string("option --dpi needs a resolution from 1 to 600");
             }
             options.dpi = static_cast<float>(a.number);
             return std::string();
         }},
    };
    // This marks whichever entry comes first, so --help has to stay at the head of the list.
    syntax.options.front().endsCommandLine = true;
    // Arguments that are not options arrive here. The first becomes the folder, a second one is an
    // error, and a lone dash is refused since there is no standard output form.
    syntax.operand = [&options](std::string_view operand) {
        if (operand == "-") {
            return std::string("unknown option -");
        }
        if (!options.folder.empty()) {
            return std::string("more than one folder");
        }
        options.folder = std::string(operand);
        return std::string();
    };
    if (!Tools::parseCommandLine(argc, argv, syntax, error)) {
        return std::nullopt;
    }
    // Must come before the folder check, or --help alone would fail with "no folder".
    if (options.help) {
        return options;
    }
    if (options.folder.empty() && !options.bench) {
        error = "no folder";
        return std::nullopt;
    }
    // Filled in after parsing so that given radii replace the defaults instead of joining them:
    // --radius 5 yields just 5.
    if (options.radii.empty()) {
        options.radii = {0.0f, 3.0f, 8.0f};
    }
    return options;
}

} // namespace Demo
