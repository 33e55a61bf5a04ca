#pragma once

#include "AntiAliasing.h"
#include "TiffCompression.h"

#include <optional>
#include <string>
#include <vector>

namespace PdfRender {

enum class OutputKind { Png, Jpeg, Tiff, Gif, Bmp };

// Everything the command line can ask for, in the style of pdftocairo.
struct RenderOptions {
    std::string input;      // the document being rendered
    std::string outputRoot; // empty: the input's name without ".pdf"
    // Every document named; more than one needs an output folder, and each is
    // then written there under its own name without ".pdf".
    std::vector<std::string> inputs;
    std::string outputFolder;
    int jobs = 0; // pages drawn at once; 0: one per online core
    OutputKind kind = OutputKind::Png;
    bool multipage = false;  // one multi-page TIFF
    bool singleFile = false; // only the first page, no page number in the name
    int firstPage = 1;
    int lastPage = 0; // 0: the last page of the document
    bool oddOnly = false;
    bool evenOnly = false;
    double resolutionX = 150.0;
    double resolutionY = 150.0;
    double zoom = 100.0;
    int scaleTo = -1;  // pixels of the longer side; -1 none
    int scaleToX = -1; // pixels; -1 none, 0 from the other side and the page's aspect
    int scaleToY = -1;
    int jpegQuality = 90;
    Tools::TiffCompression tiffCompression = Tools::TiffCompression::Lzw;
    bool transparent = false;
    Tools::AntiAliasing antialias = Tools::AntiAliasing::On;
    bool useCropBox = false;
    std::optional<std::string> ownerPassword;
    std::optional<std::string> userPassword;
    bool print = false;
    std::string printer;
    std::string tray;
    int copies = -1;
    bool duplex = false;
    std::string printToFile;
    bool quiet = false;
    bool verbose = false;
    bool help = false;
};

// Exit codes, as pdftocairo's.
enum ExitCode : int {
    ExitOk = 0,
    ExitInputError = 1,  // missing, unreadable or damaged file
    ExitOutputError = 2, // an output file that cannot be written
    ExitPermission = 3,  // a password is needed or printing is not allowed
    ExitRenderError = 4, // the library failed to draw or encode a page
    ExitUsage = 99,
};

// Parses argv; on a mistake returns nothing and sets error to a one-line
// explanation.
std::optional<RenderOptions> parseOptions(int argc, const char* const* argv, std::string& error);

const char* usageText();

// The options for one of the documents named: input and output root set
// from inputs[index] and the output folder.
RenderOptions documentOptions(const RenderOptions& options, std::size_t index);

// The file extension of a kind, and its MIME type for the context.
const char* extensionOf(OutputKind kind);
const char* mimeTypeOf(OutputKind kind);

} // namespace PdfRender
