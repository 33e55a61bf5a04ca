/*
 * Turns the command line into a RenderOptions and derives from it the options for each single
 * document. parseOptions() builds a table whose entries write straight into the options, lets the
 * shared parser run it, then assigns the file names and checks the result as a whole. Single
 * values are checked as they are read, combinations only at the end, when the order of the options
 * no longer matters. Several fields use a special value for "not given" (0, -1 or empty), and the
 * readers' ranges are chosen with that in mind. documentOptions() serves both the name check here
 * and callers that render several files.
 */
#include "RenderOptions.h"

#include "NumberText.h"
#include "OptionParser.h"
#include "OutputNaming.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace PdfRender {

// One literal that repeats facts held elsewhere: the defaults set in RenderOptions, the names and
// ranges in the tables below, and the values of ExitCode. A change to any of those needs the same
// change here.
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

// The switch has no default label, so a compiler can warn when a new OutputKind is not handled;
// the last return serves a value outside the enum.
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

namespace {

using Tools::badValue;
using Tools::Option;
using Tools::OptionArgument;
using Tools::OptionValue;

// An option whose value is read by read(value, argument); a refused value
// is reported in pdftocairo's words.
Option valued(std::vector<std::string_view> names,
              std::function<bool(std::string_view, const OptionArgument&)> read) {
    // The parser takes an empty string as "accepted" and any other as the error message, so the
    // yes or no of read is translated here. The lambda holds its own copy of read, because the
    // table entry outlives this call.
    return {std::move(names), OptionValue::Text, [read](const OptionArgument& a) {
                return read(a.text, a) ? std::string() : badValue(a);
            }};
}

// An option whose value is any text.
Option text(std::vector<std::string_view> names, std::string& target) {
    // Only a reference to target is kept: the string must live until the command line has been
    // parsed.
    return valued(std::move(names), [&target](std::string_view v, const OptionArgument&) {
        target = std::string(v);
        return true;
    });
}

// The format of the images and how they are encoded.
void addFormatOptions(std::vector<Option>& table, RenderOptions& o) {
    // The format options all write the one field o.kind, so a run has a single format however many
    // are named.
    table.push_back(Tools::setter({"-png"}, o.kind, OutputKind::Png));
    table.push_back(Tools::setter({"-jpeg", "-jpg"}, o.kind, OutputKind::Jpeg));
    table.push_back(Tools::setter({"-tiff", "-tif"}, o.kind, OutputKind::Tiff));
    table.push_back(Tools::setter({"-gif"}, o.kind, OutputKind::Gif));
    table.push_back(Tools::setter({"-bmp"}, o.kind, OutputKind::Bmp));
    table.push_back(Tools::switchOn({"-multipage"}, o.multipage));
    table.push_back(Tools::switchOn({"-singlefile"}, o.singleFile));
    table.push_back(Tools::switchOn({"-transp"}, o.transparent));
    table.push_back(valued({"-jpegopt"}, [&o](std::string_view v, const OptionArgument&) {
        // "quality=85" passes the prefix test and "85" is then read as 0 to 100; any other key is
        // refused. A value shorter than the prefix fails the comparison, so the second substr
        // never starts beyond its end.
        constexpr std::string_view kQuality = "quality=";
        return v.substr(0, kQuality.size()) == kQuality &&
               Tools::readInteger(v.substr(kQuality.size()), 0, 100, o.jpegQuality);
    }));
    table.push_back(valued({"-jpeg-quality"}, [&o](std::string_view v, const OptionArgument&) {
        return Tools::readInteger(v, 0, 100, o.jpegQuality);
    }));
    table.push_back(valued({"-tiffcompression"}, [&o](std::string_view v, const OptionArgument&) {
        const auto compression = Tools::tiffCompressionNamed(v);
        // An unknown name leaves the earlier setting as it was, and the false returned below makes
        // it an error.
        o.tiffCompression = compression.value_or(o.tiffCompression);
        return compression.has_value();
    }));
    table.push_back(valued({"-antialias"}, [&o](std::string_view v, const OptionArgument&) {
        const auto antialias = Tools::antiAliasingNamed(v);
        o.antialias = antialias.value_or(o.antialias);
        return antialias.has_value();
    }));
}

// Which pages, and at what size.
void addPageOptions(std::vector<Option>& table, RenderOptions& o) {
    table.push_back(Tools::switchOn({"-o"}, o.oddOnly));
    table.push_back(Tools::switchOn({"-e"}, o.evenOnly));
    table.push_back(Tools::switchOn({"-cropbox"}, o.useCropBox));
    table.push_back(valued({"-f", "-l"}, [&o](std::string_view v, const OptionArgument& a) {
        // The range starts at 1, so the 0 in lastPage that stands for the document's last page can
        // only be its default, never something typed.
        return Tools::readInteger(v, 1, 1 << 30, a.name == "-f" ? o.firstPage : o.lastPage);
    }));
    table.push_back(valued({"-r", "-rx", "-ry"}, [&o](std::string_view v, const OptionArgument& a) {
        // Read into a local first, so a refused number changes neither resolution.
        double dpi = 0.0;
        if (!Tools::readNumber(v, 1.0, 4800.0, dpi)) {
            return false;
        }
        // -r sets both directions, -rx and -ry leave the other one alone. With later options
        // applied over earlier ones, "-r 300 -rx 600" gives 600 by 300, while "-rx 600 -r 300"
        // gives 300 by 300.
        o.resolutionX = a.name == "-ry" ? o.resolutionX : dpi;
        o.resolutionY = a.name == "-rx" ? o.resolutionY : dpi;
        return true;
    }));
    table.push_back(valued({"-zoom"}, [&o](std::string_view v, const OptionArgument&) {
        // A percentage: 100 is the natural size, and the range runs from a hundredth of it to a
        // hundred times.
        return Tools::readNumber(v, 1.0, 10000.0, o.zoom);
    }));
    table.push_back(valued({"-scale-to", "-scale-to-x", "-scale-to-y"},
                           [&o](std::string_view v, const OptionArgument& a) {
                               int px = 0;
                               // 0 is refused because the fields use it for "follow the other
                               // side"; the user writes -1 for that.
                               if (!Tools::readInteger(v, -1, 100000, px) || px == 0) {
                                   return false;
                               }
                               if (a.name == "-scale-to") {
                                   // Here -1 is stored as it is and means the same as the default,
                                   // no fitting.
                                   o.scaleTo = px;
                                   return true;
                               }
                               // One side given: the other follows the page's aspect
                               // ratio unless it is given too (0 either way).
                               int& side = a.name == "-scale-to-x" ? o.scaleToX : o.scaleToY;
                               int& other = a.name == "-scale-to-x" ? o.scaleToY : o.scaleToX;
                               side = px == -1 ? 0 : px;
                               // Only an unset side (-1) is raised to 0; a size already given
                               // stays. "-scale-to-x 800" alone gives 800 and 0, and a following
                               // "-scale-to-y 600" gives 800 and 600. "-scale-to-x -1 -scale-to-y
                               // 600" gives 0 and 600, a width worked out from the height.
                               other = std::max(other, 0);
                               return true;
                           }));
    table.push_back(valued({"-opw", "-upw"}, [&o](std::string_view v, const OptionArgument& a) {
        (a.name == "-opw" ? o.ownerPassword : o.userPassword) = std::string(v);
        // The fields are optional strings, so an empty password that was given stays distinct from
        // no password at all.
        return true;
    }));
}

// Printing instead of images.
void addPrintingOptions(std::vector<Option>& table, RenderOptions& o) {
    table.push_back(Tools::switchOn({"-print"}, o.print));
    table.push_back(Tools::switchOn({"-duplex"}, o.duplex));
    table.push_back(text({"-printer"}, o.printer));
    table.push_back(text({"-tray"}, o.tray));
    table.push_back(text({"-print-to-file"}, o.printToFile));
    table.push_back(valued({"-copies"}, [&o](std::string_view v, const OptionArgument&) {
        // The lower limit keeps the default of -1, no number given, apart from every number that
        // can be typed.
        return Tools::readInteger(v, 1, 9999, o.copies);
    }));
}

// How the run goes: workers, several documents, messages, help.
void addRunOptions(std::vector<Option>& table, RenderOptions& o) {
    table.push_back(Tools::switchOn({"-h", "-help", "-?"}, o.help));
    table.push_back(Tools::switchOn({"-q"}, o.quiet));
    table.push_back(Tools::switchOn({"-verbose", "-v"}, o.verbose));
    table.push_back(valued({"-j"}, [&o](std::string_view v, const OptionArgument&) {
        // 0 cannot be typed: it is the default and stands for one worker per core.
        return Tools::readInteger(v, 1, 1024, o.jobs);
    }));
    table.push_back(valued({"-outdir"}, [&o](std::string_view v, const OptionArgument&) {
        o.outputFolder = std::string(v);
        // An empty folder is refused because an empty outputFolder means "no -outdir" to the
        // functions below; accepting it would silently change how the file names are understood.
        return !v.empty();
    }));
}

// The file names after the options: one document and its output root, or
// with -outdir every document named.
bool assignFileNames(RenderOptions& options, const std::vector<std::string>& names,
                     std::string& error) {
    // With a folder, every name is a document: "a.pdf b.pdf" are two inputs. Without one, the
    // second name is the output root, so "a.pdf b" renders a.pdf to files that start with b, and a
    // third name has no meaning.
    if (!options.outputFolder.empty()) {
        options.inputs = names;
    } else if (names.size() > 2) {
        error = "too many file names: render several documents with -outdir <folder>";
        return false;
    } else {
        if (!names.empty()) {
            options.inputs.push_back(names[0]);
        }
        if (names.size() == 2) {
            options.outputRoot = names[1];
        }
    }
    // No name at all is not an error here: input stays empty, and checkCombinations() reports it.
    if (!options.inputs.empty()) {
        options.input = options.inputs.front();
    }
    return true;
}

// Several documents into one folder: images only, and no two of them
// writing the same files.
bool checkOutputFolder(const RenderOptions& options, std::string& error) {
    if (options.outputFolder.empty()) {
        return true;
    }
    if (options.print) {
        error = "-outdir writes images: it does not go with -print";
        return false;
    }
    // Compares each document with those before it, so every pair is met once: 4 documents take 6
    // comparisons. The full output roots are compared rather than the names typed, since x/a.pdf
    // and y/a.pdf differ as inputs but both end up as "a" in the folder.
    for (std::size_t i = 0; i < options.inputs.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (outputRoot(documentOptions(options, i)) ==
                outputRoot(documentOptions(options, j))) {
                error = "two documents named '" + options.inputs[i] + "' and '" +
                        options.inputs[j] + "' would write the same files";
                return false;
            }
        }
    }
    return true;
}

// Options that exclude or imply each other.
bool checkCombinations(RenderOptions& options, std::string& error) {
    // The first rule broken gives the message, so a missing file is reported ahead of any clash
    // between options.
    if (options.input.empty()) {
        error = "no PDF file given";
    } else if (options.oddOnly && options.evenOnly) {
        error = "-o and -e exclude each other";
    } else if (options.lastPage != 0 && options.lastPage < options.firstPage) {
        // A lastPage of 0 is exempt, as it means the end of the document: "-f 5" alone passes, "-f
        // 5 -l 3" does not.
        error = "the last page comes before the first";
    } else if (options.multipage && options.kind != OutputKind::Tiff &&
               options.kind != OutputKind::Png) {
        // PNG is let through as well, because it is the default kind and a typed -png looks no
        // different from no format at all; -jpeg, -gif and -bmp are refused.
        error = "-multipage writes TIFF only";
    } else if (options.outputRoot == "-" && !options.singleFile && !options.multipage) {
        error = "standard output takes one image: add -singlefile or -multipage";
    }
    // A message is the only sign of failure in the chain above, so error must be empty when this
    // function is called.
    if (!error.empty()) {
        return false;
    }
    if (options.multipage) {
        // Set only once the checks have passed, so that the rest of the program can go by kind
        // alone.
        options.kind = OutputKind::Tiff; // the default format gives way to it
    }
    return true;
}

} // namespace

// The table's readers refer to the local options and names, so both must stay in place until
// parseCommandLine() has returned; the table is not used after that.
std::optional<RenderOptions> parseOptions(int argc, const char* const* argv, std::string& error) {
    RenderOptions options;
    std::vector<std::string> names;
    Tools::CommandLineSyntax syntax;
    // The usage text offers --help, which has no entry of its own in the tables: it relies on this
    // setting to match -help.
    syntax.dashes = Tools::DashStyle::OneOrTwo;
    addFormatOptions(syntax.options, options);
    addPageOptions(syntax.options, options);
    addPrintingOptions(syntax.options, options);
    addRunOptions(syntax.options, options);
    syntax.operand = [&names](std::string_view name) {
        names.emplace_back(name);
        // An empty string accepts the name, as it does for option values; how many names are
        // allowed depends on -outdir, which may still follow, so that is decided after parsing.
        return std::string();
    };
    if (!Tools::parseCommandLine(argc, argv, syntax, error)) {
        return std::nullopt;
    }
    // Help comes ahead of the file name checks; otherwise -h alone would fail with "no PDF file
    // given".
    if (options.help) {
        return options;
    }
    // The order matters: assignFileNames() fills inputs and input, which the two checks read. The
    // first failure stops the chain, so its message is the one the user sees.
    if (!assignFileNames(options, names, error) || !checkOutputFolder(options, error) ||
        !checkCombinations(options, error)) {
        return std::nullopt;
    }
    return options;
}

RenderOptions documentOptions(const RenderOptions& options, std::size_t index) {
    RenderOptions one = options;
    // at() throws std::out_of_range for an index that is not in inputs.
    one.input = options.inputs.at(index);
    one.inputs = {one.input};
    if (!options.outputFolder.empty()) {
        RenderOptions named = one;
        // An empty root makes outputRoot() fall back on the input's own name. With the folder
        // "out" and the input "docs/a.pdf" the result is "out/a". Without a folder this step is
        // skipped, and the root the user gave is kept.
        named.outputRoot.clear();
        one.outputRoot = options.outputFolder + "/" + outputRoot(named);
    }
    return one;
}

} // namespace PdfRender
