#include "RenderOptions.h"

#include "OutputNaming.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace PdfRender {

namespace {

bool parseInt(std::string_view text, int low, int high, int& value) {
    std::string s(text);
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || end == nullptr || *end != '\0' || errno != 0 || v < low || v > high) {
        return false;
    }
    value = static_cast<int>(v);
    return true;
}

bool parseDouble(std::string_view text, double low, double high, double& value) {
    std::string s(text);
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(s.c_str(), &end);
    if (s.empty() || end == nullptr || *end != '\0' || errno != 0 || !std::isfinite(v) || v < low ||
        v > high) {
        return false;
    }
    value = v;
    return true;
}

} // namespace

const char* usageText() {
    return "Usage: plenzo-pdfrender [options] <PDF-file> [<output-root>]\n"
           "       plenzo-pdfrender [options] -outdir <folder> <PDF-file>...\n"
           "\n"
           "Renders PDF pages through the Plenzo drawing library, one image per page\n"
           "named <output-root>-<page>.<ext> (or one multi-page TIFF, or a print job).\n"
           "An output root containing %d (or %0Nd) is a file name pattern for the page\n"
           "number; \"-\" writes a single image to standard output.\n"
           "\n"
           "Output:\n"
           "  -png -jpeg -tiff -gif -bmp   image format (default PNG)\n"
           "  -multipage                 all pages into one multi-page TIFF <root>.tif\n"
           "  -singlefile                the first page only, written to <root>.<ext>\n"
           "  -jpegopt quality=<n>       JPEG quality 0-100 (default 90); also -jpeg-quality <n>\n"
           "  -tiffcompression <c>       none, ccitt3, ccitt4, lzw (default) or rle\n"
           "  -transp                    transparent background (PNG, TIFF, GIF, BMP)\n"
           "  -antialias <a>             smooth (default), none, or default (configuration)\n"
           "Pages and size:\n"
           "  -f <n>  -l <n>             first and last page to render\n"
           "  -o  -e                     odd or even pages only\n"
           "  -r <dpi>  -rx <dpi>  -ry <dpi>   resolution (default 150)\n"
           "  -zoom <percent>            scale of the drawing (default 100)\n"
           "  -scale-to <px>             fit the longer side to <px> pixels\n"
           "  -scale-to-x <px>  -scale-to-y <px>   page width or height in pixels\n"
           "                             (-1 keeps the page's aspect ratio)\n"
           "  -cropbox                   use the crop box instead of the media box\n"
           "  -opw <password>  -upw <password>   owner and user password\n"
           "Printing:\n"
           "  -print                     print instead of writing images\n"
           "  -printer <name>            printer (default: the system's default)\n"
           "  -tray <bin>                paper bin, by number or name\n"
           "  -copies <n>  -duplex       copies; two-sided printing\n"
           "  -print-to-file <file>      write the print job to a file\n"
           "Other:\n"
           "  -j <n>                     pages drawn at once (default: one per core);\n"
           "                             the output is the same for every <n>\n"
           "  -outdir <folder>           render every PDF file named into <folder>\n"
           "  -q                         no messages, no progress\n"
           "  -verbose                   report PDF errors and what the drawing interface\n"
           "                             could not express\n"
           "  -h  -help  --help          this text\n"
           "\n"
           "Exit codes: 0 done, 1 input file missing, unreadable or damaged, 2 output not\n"
           "writable, 3 password or permission, 4 drawing failed, 99 bad arguments. An\n"
           "output that cannot be written ends the run with 2 and leaves no part of it.\n"
           "Of several files, the first one's failure is the exit code; the others are\n"
           "still rendered unless an output could not be written.\n";
}

const char* extensionOf(OutputKind kind) {
    switch (kind) {
    case OutputKind::Png:
        return "png";
    case OutputKind::Jpeg:
        return "jpg";
    case OutputKind::Tiff:
        return "tif";
    case OutputKind::Gif:
        return "gif";
    case OutputKind::Bmp:
        return "bmp";
    }
    return "png";
}

const char* mimeTypeOf(OutputKind kind) {
    switch (kind) {
    case OutputKind::Png:
        return "image/png";
    case OutputKind::Jpeg:
        return "image/jpeg";
    case OutputKind::Tiff:
        return "image/tiff";
    case OutputKind::Gif:
        return "image/gif";
    case OutputKind::Bmp:
        return "image/bmp";
    }
    return "image/png";
}

std::optional<RenderOptions> parseOptions(int argc, const char* const* argv, std::string& error) {
    RenderOptions options;
    std::vector<std::string> positionals;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Long options may be written with one dash or two.
        if (arg.size() > 2 && arg[0] == '-' && arg[1] == '-') {
            arg.remove_prefix(1);
        }
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                error = std::string("option ") + std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        auto bad = [&](std::string_view v) {
            error = std::string("bad value '") + std::string(v) + "' for " + std::string(arg);
            return std::nullopt;
        };
        std::string_view v;
        if (arg == "-h" || arg == "-help" || arg == "-?") {
            options.help = true;
        } else if (arg == "-png") {
            options.kind = OutputKind::Png;
        } else if (arg == "-jpeg" || arg == "-jpg") {
            options.kind = OutputKind::Jpeg;
        } else if (arg == "-tiff" || arg == "-tif") {
            options.kind = OutputKind::Tiff;
        } else if (arg == "-gif") {
            options.kind = OutputKind::Gif;
        } else if (arg == "-bmp") {
            options.kind = OutputKind::Bmp;
        } else if (arg == "-multipage") {
            options.multipage = true;
        } else if (arg == "-singlefile") {
            options.singleFile = true;
        } else if (arg == "-transp") {
            options.transparent = true;
        } else if (arg == "-cropbox") {
            options.useCropBox = true;
        } else if (arg == "-o") {
            options.oddOnly = true;
        } else if (arg == "-e") {
            options.evenOnly = true;
        } else if (arg == "-q") {
            options.quiet = true;
        } else if (arg == "-verbose" || arg == "-v") {
            options.verbose = true;
        } else if (arg == "-print") {
            options.print = true;
        } else if (arg == "-duplex") {
            options.duplex = true;
        } else if (arg == "-f" || arg == "-l") {
            if (!value(v)) {
                return std::nullopt;
            }
            int page = 0;
            if (!parseInt(v, 1, 1 << 30, page)) {
                return bad(v);
            }
            (arg == "-f" ? options.firstPage : options.lastPage) = page;
        } else if (arg == "-r" || arg == "-rx" || arg == "-ry") {
            if (!value(v)) {
                return std::nullopt;
            }
            double dpi = 0.0;
            if (!parseDouble(v, 1.0, 4800.0, dpi)) {
                return bad(v);
            }
            if (arg != "-ry") {
                options.resolutionX = dpi;
            }
            if (arg != "-rx") {
                options.resolutionY = dpi;
            }
        } else if (arg == "-zoom") {
            if (!value(v) || !parseDouble(v, 1.0, 10000.0, options.zoom)) {
                return v.empty() ? std::nullopt : bad(v);
            }
        } else if (arg == "-scale-to" || arg == "-scale-to-x" || arg == "-scale-to-y") {
            if (!value(v)) {
                return std::nullopt;
            }
            int px = 0;
            if (!parseInt(v, -1, 100000, px) || px == 0) {
                return bad(v);
            }
            if (arg == "-scale-to") {
                options.scaleTo = px;
            } else if (arg == "-scale-to-x") {
                options.scaleToX = px == -1 ? 0 : px;
                if (options.scaleToY < 0) {
                    options.scaleToY = 0;
                }
            } else {
                options.scaleToY = px == -1 ? 0 : px;
                if (options.scaleToX < 0) {
                    options.scaleToX = 0;
                }
            }
        } else if (arg == "-jpegopt") {
            if (!value(v)) {
                return std::nullopt;
            }
            constexpr std::string_view kQuality = "quality=";
            if (v.substr(0, kQuality.size()) != kQuality ||
                !parseInt(v.substr(kQuality.size()), 0, 100, options.jpegQuality)) {
                return bad(v);
            }
        } else if (arg == "-jpeg-quality") {
            if (!value(v)) {
                return std::nullopt;
            }
            if (!parseInt(v, 0, 100, options.jpegQuality)) {
                return bad(v);
            }
        } else if (arg == "-tiffcompression") {
            if (!value(v)) {
                return std::nullopt;
            }
            static constexpr std::string_view kNames[] = {"none", "ccitt3", "ccitt4", "lzw", "rle"};
            int found = -1;
            for (int k = 0; k < 5; ++k) {
                if (v == kNames[k]) {
                    found = k;
                }
            }
            if (found < 0) {
                return bad(v);
            }
            options.tiffCompression = found;
        } else if (arg == "-antialias") {
            if (!value(v)) {
                return std::nullopt;
            }
            if (v == "default") {
                options.antialias = 0;
            } else if (v == "none") {
                options.antialias = 1;
            } else if (v == "smooth" || v == "good" || v == "best") {
                options.antialias = 2;
            } else {
                return bad(v);
            }
        } else if (arg == "-opw" || arg == "-upw") {
            if (!value(v)) {
                return std::nullopt;
            }
            (arg == "-opw" ? options.ownerPassword : options.userPassword) = std::string(v);
        } else if (arg == "-j") {
            if (!value(v)) {
                return std::nullopt;
            }
            if (!parseInt(v, 1, 1024, options.jobs)) {
                return bad(v);
            }
        } else if (arg == "-outdir") {
            if (!value(v)) {
                return std::nullopt;
            }
            if (v.empty()) {
                return bad(v);
            }
            options.outputFolder = std::string(v);
        } else if (arg == "-printer") {
            if (!value(v)) {
                return std::nullopt;
            }
            options.printer = std::string(v);
        } else if (arg == "-tray") {
            if (!value(v)) {
                return std::nullopt;
            }
            options.tray = std::string(v);
        } else if (arg == "-copies") {
            if (!value(v)) {
                return std::nullopt;
            }
            if (!parseInt(v, 1, 9999, options.copies)) {
                return bad(v);
            }
        } else if (arg == "-print-to-file") {
            if (!value(v)) {
                return std::nullopt;
            }
            options.printToFile = std::string(v);
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = "unknown option " + std::string(arg);
            return std::nullopt;
        } else {
            positionals.emplace_back(arg);
        }
    }
    if (options.help) {
        return options;
    }
    if (!options.outputFolder.empty()) {
        options.inputs = positionals;
    } else if (positionals.size() > 2) {
        error = "too many file names: render several documents with -outdir <folder>";
        return std::nullopt;
    } else {
        if (!positionals.empty()) {
            options.inputs.push_back(positionals[0]);
        }
        if (positionals.size() == 2) {
            options.outputRoot = positionals[1];
        }
    }
    if (!options.inputs.empty()) {
        options.input = options.inputs.front();
    }
    if (!options.outputFolder.empty()) {
        if (options.print) {
            error = "-outdir writes images: it does not go with -print";
            return std::nullopt;
        }
        // Two documents of the same name would write the same files.
        for (std::size_t i = 0; i < options.inputs.size(); ++i) {
            for (std::size_t j = 0; j < i; ++j) {
                if (outputRoot(documentOptions(options, i)) ==
                    outputRoot(documentOptions(options, j))) {
                    error = "two documents named '" + options.inputs[i] + "' and '" +
                            options.inputs[j] + "' would write the same files";
                    return std::nullopt;
                }
            }
        }
    }
    if (options.input.empty()) {
        error = "no PDF file given";
        return std::nullopt;
    }
    if (options.oddOnly && options.evenOnly) {
        error = "-o and -e exclude each other";
        return std::nullopt;
    }
    if (options.lastPage != 0 && options.lastPage < options.firstPage) {
        error = "the last page comes before the first";
        return std::nullopt;
    }
    if (options.multipage && options.kind != OutputKind::Tiff) {
        if (options.kind != OutputKind::Png) {
            error = "-multipage writes TIFF only";
            return std::nullopt;
        }
        options.kind = OutputKind::Tiff;
    }
    if (options.outputRoot == "-" && !options.singleFile && !options.multipage) {
        error = "standard output takes one image: add -singlefile or -multipage";
        return std::nullopt;
    }
    return options;
}

RenderOptions documentOptions(const RenderOptions& options, std::size_t index) {
    RenderOptions one = options;
    one.input = options.inputs.at(index);
    one.inputs = {one.input};
    if (!options.outputFolder.empty()) {
        RenderOptions named = one;
        named.outputRoot.clear();
        one.outputRoot = options.outputFolder + "/" + outputRoot(named);
    }
    return one;
}

} // namespace PdfRender
