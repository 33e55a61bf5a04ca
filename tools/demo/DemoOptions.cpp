/*
 * Turns the demo's arguments into a DemoOptions or a one-line error. parseOptions fills a table of
 * options whose actions write straight into its local variables, lets Tools::parseCommandLine run
 * them, and then checks what no single option can tell: whether image output and printing are
 * mixed, and which MIME type applies. These checks wait until the reading is over, because an
 * option may come before or after the output path. A request for help skips both checks, and a
 * print job skips the choice of a type.
 */
#include "DemoOptions.h"

#include "NumberText.h"
#include "OptionParser.h"
#include "TiffCompression.h"

#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

namespace Demo {

namespace {

// The keys are lower case because chooseFormat lowers an extension before it looks it up; a key
// with a capital would never match one. Two spellings may share a type: "jpg" and "jpeg" both give
// image/jpeg.
const std::map<std::string, std::string>& formats() {
    static const std::map<std::string, std::string> table = {
        {"png", "image/png"},  {"jpeg", "image/jpeg"},
        {"jpg", "image/jpeg"}, {"tiff", "image/tiff"},
        {"tif", "image/tiff"}, {"gif", "image/gif"},
        {"bmp", "image/bmp"},  {"iocap", "application/vnd.ibm.iocap"},
    };
    return table;
}

// Splits at the first 'x': in "800x600" it is at index 3, which leaves "800" and "600". Both
// halves must be accepted before w or h is written, so a refused size leaves the earlier values in
// place.
bool parseSize(std::string_view text, float& w, float& h) {
    const auto x = text.find('x');
    double a = 0.0;
    double b = 0.0;
    if (x == std::string_view::npos || !Tools::readNumber(text.substr(0, x), 1.0, 65536.0, a) ||
        !Tools::readNumber(text.substr(x + 1), 1.0, 65536.0, b)) {
        return false;
    }
    w = static_cast<float>(a);
    h = static_cast<float>(b);
    return true;
}

using Tools::Option;
using Tools::OptionArgument;
using Tools::OptionValue;

// A number option: accept(number) stores an accepted value, and a refused
// one is reported as "option NAME needs <needs>".
Option number(std::string_view name, std::string needs, std::function<bool(double)> accept) {
    // The action owns its copy of needs, because the parameter is gone by the time the action
    // runs. Option::needs is only a view and is left empty here, so a missing number is reported
    // with the reader's default words.
    return {
        {name}, OptionValue::Number, [needs = std::move(needs), accept](const OptionArgument& a) {
            return accept(a.number) ? std::string()
                                    : "option " + std::string(a.name) + " needs " + needs;
        }};
}

// The range keeps the callers' casts to int within bounds, and the floor test refuses fractions:
// 2.0 passes, while 2.5 differs from its floor of 2.
bool isWhole(double v, double low, double high) {
    return v >= low && v <= high && v == std::floor(v);
}

// The images: which pages, their size and encoding.
void addImageOptions(std::vector<Option>& table, DemoOptions& o, std::string& format) {
    // The name is only kept here. It is looked up in chooseFormat, once the output path that may
    // have to supply it is known.
    table.push_back({{"--format"}, OptionValue::Text, [&format](const OptionArgument& a) {
                         format = std::string(a.text);
                         return std::string();
                     }});
    table.push_back(Tools::switchOn({"--multipage"}, o.multipage));
    table.push_back(Tools::switchOn({"--transparent"}, o.properties.transparentBackground));
    constexpr std::string_view kSizeNeeds = "WxH with whole sizes from 1 to 65536";
    // kSizeNeeds is used twice: by the action for a size that parseSize refuses, and as the
    // option's needs for a size that is missing. Both mistakes therefore read alike.
    table.push_back({{"--size"},
                     OptionValue::Text,
                     [&o, kSizeNeeds](const OptionArgument& a) {
                         return parseSize(a.text, o.properties.targetWidth,
                                          o.properties.targetHeight)
                                    ? std::string()
                                    : "option --size needs " + std::string(kSizeNeeds);
                     },
                     kSizeNeeds});
    table.push_back(number("--page", "a page number from 1", [&o](double v) {
        if (!isWhole(v, 1.0, 1000.0)) {
            return false;
        }
        // Pages count from 1 on the command line and from 0 in the options, so --page 3 stores 2.
        // Without the option, page stays -1, which means all pages.
        o.page = static_cast<int>(v) - 1;
        return true;
    }));
    table.push_back(number("--dpi", "a resolution from 1 to 2400", [&o](double v) {
        if (v < 1.0 || v > 2400.0) {
            return false;
        }
        // One number serves both axes.
        o.properties.resolutionX = static_cast<float>(v);
        o.properties.resolutionY = static_cast<float>(v);
        return true;
    }));
    table.push_back(number("--zoom", "a percentage from 1 to 1000", [&o](double v) {
        if (v < 1.0 || v > 1000.0) {
            return false;
        }
        o.properties.zoom = static_cast<float>(v);
        return true;
    }));
    table.push_back(number("--jpeg-quality", "a whole number from 0 to 100", [&o](double v) {
        if (!isWhole(v, 0.0, 100.0)) {
            return false;
        }
        o.properties.jpegQuality = static_cast<int>(v);
        return true;
    }));
    table.push_back(number("--tiff-compression", "0, 1, 2, 3 or 4", [&o](double v) {
        // isWhole comes first so that 2.5 is refused instead of being cut to 2. An accepted number
        // goes through the enum and back: 2 becomes Ccitt4, for which encodingSetting gives 2
        // again.
        const auto compression = isWhole(v, 0.0, 4.0)
                                     ? Tools::tiffCompressionNumbered(static_cast<int>(v))
                                     : std::nullopt;
        if (compression) {
            o.properties.tiffCompression = Tools::encodingSetting(*compression);
        }
        return compression.has_value();
    }));
}

// Printing instead of images.
void addPrintingOptions(std::vector<Option>& table, DemoOptions& o) {
    // Makes an option that copies its value into target. The action refers to the DemoOptions
    // member behind target, not to this helper's parameter, so it can still be run after the
    // helper has returned.
    auto text = [](std::string_view name, std::string& target) {
        return Option{{name}, OptionValue::Text, [&target](const OptionArgument& a) {
                          target = std::string(a.text);
                          return std::string();
                      }};
    };
    table.push_back(text("--print", o.printer));
    table.push_back(text("--output-file", o.printOutput));
    table.push_back(text("--tray", o.tray));
    table.push_back({{"--paper"}, OptionValue::Text, [&o](const OptionArgument& a) {
                         if (a.text != "a4" && a.text != "letter" && a.text != "page") {
                             return std::string("option --paper needs a4, letter or page");
                         }
                         o.paper = std::string(a.text);
                         return std::string();
                     }});
    table.push_back(Tools::switchOn({"--duplex"}, o.duplex));
    table.push_back(number("--copies", "a whole number from 1 to 9999", [&o](double v) {
        // The range starts at 1, so an accepted value can't be the -1 that checkPrinting reads as
        // "not given".
        if (!isWhole(v, 1.0, 9999.0)) {
            return false;
        }
        o.copies = static_cast<int>(v);
        return true;
    }));
}

// A print job takes no output path, and the printing options need one.
bool checkPrinting(const DemoOptions& options, std::string& error) {
    // A printer name is what selects printing. With one, an output path is refused; without one,
    // the options that only a print job uses are refused before the missing output path is
    // reported.
    if (!options.printer.empty()) {
        if (!options.output.empty()) {
            error = "--print takes no OUTPUT (use --output-file for a file)";
        }
    } else if (!options.printOutput.empty() || !options.tray.empty() || options.copies != -1 ||
               options.duplex) {
        error = "--output-file, --tray, --copies and --duplex need --print";
    } else if (options.output.empty()) {
        error = "no output path";
    }
    // The result is read from error itself, so error has to be empty on entry: text left over from
    // earlier would count as a failure.
    return error.empty();
}

// The MIME type from --format or from the output's extension.
bool chooseFormat(DemoOptions& options, std::string format, std::string& error) {
    if (format.empty()) {
        // "out.TIF" gives "TIF", lowered to "tif" and found as image/tiff. A path without a dot
        // falls back to png, while one that ends in a dot gives an empty name and is refused as
        // unknown.
        const auto dot = options.output.rfind('.');
        format = dot == std::string::npos ? "png" : options.output.substr(dot + 1);
        for (char& c : format) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    const auto found = formats().find(format);
    if (found == formats().end()) {
        error = "unknown format '" + format + "' (png, jpeg, tiff, gif, bmp, iocap)";
        return false;
    }
    options.mimeType = found->second;
    // Compares the type, not the name, so that both "tif" and "tiff" are accepted.
    if (options.multipage && options.mimeType != "image/tiff") {
        error = "--multipage writes TIFF only";
        return false;
    }
    return true;
}

} // namespace

// Written by hand, not built from the option table: a new option, range or default, or another
// number of pages in demoDocument, has to be entered here as well.
const char* usage() {
    return "Usage: plenzo-demo [options] OUTPUT\n"
           "\n"
           "Renders the built-in five-page document (shapes under a matrix and a clip;\n"
           "outlines, a pattern, a fragment and an image; gradients; text and form\n"
           "fields; form fields in every style) through the\n"
           "library's bitmap contexts. Each page goes to its own file: OUTPUT for the\n"
           "first, OUTPUT with -2, -3 before the extension for the others.\n"
           "\n"
           "Options:\n"
           "  --format F            png, jpeg, tiff, gif, bmp or iocap (default: from\n"
           "                        the extension of OUTPUT)\n"
           "  --multipage           all pages as the frames of one TIFF file\n"
           "  --page N              only page N (1 = the first)\n"
           "  --dpi N               resolution in dots per inch (default 96)\n"
           "  --zoom P              zoom in percent (default 100)\n"
           "  --transparent         start pages transparent instead of white\n"
           "  --size WxH            resample each page to W x H pixels\n"
           "  --jpeg-quality Q      0 to 100 (default 100)\n"
           "  --tiff-compression C  0 none, 1 CCITT3, 2 CCITT4, 3 LZW, 4 RLE (default 0)\n"
           "  --help                this text\n"
           "\n"
           "Printing: plenzo-demo --print PRINTER [options], no OUTPUT. The document goes\n"
           "to the CUPS queue PRINTER as one job named \"Plenzo - PRN Export\".\n"
           "  --print PRINTER       the printer (a CUPS queue name)\n"
           "  --output-file F       write the job's PostScript to F instead of spooling\n"
           "  --tray T              paper bin: a bin number or a bin name (\"Tray 2\")\n"
           "  --copies N            copies, 1 to 9999 (default: the printer's)\n"
           "  --duplex              print on both sides\n"
           "  --paper P             a4 or letter, turned to each page's shape (default\n"
           "                        a4), or page for each page's own size in points\n";
}

std::optional<DemoOptions> parseOptions(int argc, const char* const* argv, std::string& error) {
    // The actions in syntax hold references to options and format, so both are declared first and
    // outlive it.
    DemoOptions options;
    std::string format;
    Tools::CommandLineSyntax syntax;
    syntax.options.push_back(Tools::switchOn({"--help", "-h"}, options.help));
    // Marks the entry just added, so this line must directly follow the push of --help.
    syntax.options.back().endsCommandLine = true;
    addImageOptions(syntax.options, options, format);
    addPrintingOptions(syntax.options, options);
    syntax.operand = [&options](std::string_view operand) {
        if (operand == "-") {
            return std::string("unknown option -");
        }
        if (!options.output.empty()) {
            return std::string("more than one output path");
        }
        options.output = std::string(operand);
        return std::string();
    };
    // Actions run during the reading, so a mistake can leave options half filled; returning
    // nothing drops them.
    if (!Tools::parseCommandLine(argc, argv, syntax, error)) {
        return std::nullopt;
    }
    // Has to precede checkPrinting, which would refuse a lone --help for want of an output path.
    if (options.help) {
        return options;
    }
    if (!checkPrinting(options, error)) {
        return std::nullopt;
    }
    // A print job writes no image, so mimeType stays empty.
    if (!options.printer.empty()) {
        return options;
    }
    if (!chooseFormat(options, format, error)) {
        return std::nullopt;
    }
    return options;
}

} // namespace Demo
