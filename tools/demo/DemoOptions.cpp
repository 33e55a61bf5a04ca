#include "DemoOptions.h"

#include "DemoFiles.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <map>

namespace Demo {

namespace {

const std::map<std::string, std::string>& formats() {
    static const std::map<std::string, std::string> table = {
        {"png", "image/png"},  {"jpeg", "image/jpeg"},
        {"jpg", "image/jpeg"}, {"tiff", "image/tiff"},
        {"tif", "image/tiff"}, {"gif", "image/gif"},
        {"bmp", "image/bmp"},  {"iocap", "application/vnd.ibm.iocap"},
    };
    return table;
}

bool parseSize(const std::string& text, float& w, float& h) {
    const auto x = text.find('x');
    double a = 0.0;
    double b = 0.0;
    if (x == std::string::npos || !parseNumber(text.substr(0, x).c_str(), a) ||
        !parseNumber(text.substr(x + 1).c_str(), b) || a < 1.0 || b < 1.0 || a > 65536.0 ||
        b > 65536.0) {
        return false;
    }
    w = static_cast<float>(a);
    h = static_cast<float>(b);
    return true;
}

} // namespace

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

std::optional<DemoOptions> parseOptions(int argc, char** argv, std::string& error, bool& help) {
    DemoOptions options;
    help = false;
    std::string format;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](double& number) {
            if (i + 1 >= argc || !parseNumber(argv[i + 1], number)) {
                error = "option " + arg + " needs a number";
                return false;
            }
            ++i;
            return true;
        };
        double number = 0.0;
        if (arg == "--help" || arg == "-h") {
            help = true;
            return std::nullopt;
        } else if (arg == "--format") {
            if (i + 1 >= argc) {
                error = "option --format needs a value";
                return std::nullopt;
            }
            format = argv[++i];
        } else if (arg == "--print" || arg == "--output-file" || arg == "--tray" ||
                   arg == "--paper") {
            if (i + 1 >= argc) {
                error = "option " + arg + " needs a value";
                return std::nullopt;
            }
            const std::string text = argv[++i];
            if (arg == "--print") {
                options.printer = text;
            } else if (arg == "--output-file") {
                options.printOutput = text;
            } else if (arg == "--tray") {
                options.tray = text;
            } else if (text == "a4" || text == "letter" || text == "page") {
                options.paper = text;
            } else {
                error = "option --paper needs a4, letter or page";
                return std::nullopt;
            }
        } else if (arg == "--duplex") {
            options.duplex = true;
        } else if (arg == "--copies") {
            if (!value(number)) {
                return std::nullopt;
            }
            if (number < 1.0 || number > 9999.0 || number != std::floor(number)) {
                error = "option --copies needs a whole number from 1 to 9999";
                return std::nullopt;
            }
            options.copies = static_cast<int>(number);
        } else if (arg == "--multipage") {
            options.multipage = true;
        } else if (arg == "--transparent") {
            options.properties.transparentBackground = true;
        } else if (arg == "--size") {
            if (i + 1 >= argc || !parseSize(argv[i + 1], options.properties.targetWidth,
                                            options.properties.targetHeight)) {
                error = "option --size needs WxH with whole sizes from 1 to 65536";
                return std::nullopt;
            }
            ++i;
        } else if (arg == "--page" || arg == "--dpi" || arg == "--zoom" ||
                   arg == "--jpeg-quality" || arg == "--tiff-compression") {
            if (!value(number)) {
                return std::nullopt;
            }
            if (arg == "--page") {
                if (number < 1.0 || number > 1000.0 || number != std::floor(number)) {
                    error = "option --page needs a page number from 1";
                    return std::nullopt;
                }
                options.page = static_cast<int>(number) - 1;
            } else if (arg == "--dpi") {
                if (number < 1.0 || number > 2400.0) {
                    error = "option --dpi needs a resolution from 1 to 2400";
                    return std::nullopt;
                }
                options.properties.resolutionX = static_cast<float>(number);
                options.properties.resolutionY = static_cast<float>(number);
            } else if (arg == "--zoom") {
                if (number < 1.0 || number > 1000.0) {
                    error = "option --zoom needs a percentage from 1 to 1000";
                    return std::nullopt;
                }
                options.properties.zoom = static_cast<float>(number);
            } else if (arg == "--jpeg-quality") {
                if (number < 0.0 || number > 100.0 || number != std::floor(number)) {
                    error = "option --jpeg-quality needs a whole number from 0 to 100";
                    return std::nullopt;
                }
                options.properties.jpegQuality = static_cast<int>(number);
            } else {
                if (number < 0.0 || number > 4.0 || number != std::floor(number)) {
                    error = "option --tiff-compression needs 0, 1, 2, 3 or 4";
                    return std::nullopt;
                }
                options.properties.tiffCompression = static_cast<int>(number);
            }
        } else if (!arg.empty() && arg[0] == '-') {
            error = "unknown option " + arg;
            return std::nullopt;
        } else if (options.output.empty()) {
            options.output = arg;
        } else {
            error = "more than one output path";
            return std::nullopt;
        }
    }
    if (!options.printer.empty()) {
        if (!options.output.empty()) {
            error = "--print takes no OUTPUT (use --output-file for a file)";
            return std::nullopt;
        }
        return options;
    }
    if (!options.printOutput.empty() || !options.tray.empty() || options.copies != -1 ||
        options.duplex) {
        error = "--output-file, --tray, --copies and --duplex need --print";
        return std::nullopt;
    }
    if (options.output.empty()) {
        error = "no output path";
        return std::nullopt;
    }
    if (format.empty()) {
        const auto dot = options.output.rfind('.');
        format = dot == std::string::npos ? "png" : options.output.substr(dot + 1);
        for (char& c : format) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    const auto found = formats().find(format);
    if (found == formats().end()) {
        error = "unknown format '" + format + "' (png, jpeg, tiff, gif, bmp, iocap)";
        return std::nullopt;
    }
    options.mimeType = found->second;
    if (options.multipage && options.mimeType != "image/tiff") {
        error = "--multipage writes TIFF only";
        return std::nullopt;
    }
    return options;
}

} // namespace Demo
