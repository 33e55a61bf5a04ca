// plenzo-pdfrender's table of options, option by option: what each sets,
// and the message of each mistake (pdftocairo's words).
#include "RenderOptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ToolsTests {
namespace {

using PdfRender::OutputKind;
using PdfRender::RenderOptions;

// The insertion changes this function's own copy, so the caller's args still starts with its first
// option.
std::optional<RenderOptions> parse(std::vector<const char*> args, std::string& error) {
    args.insert(args.begin(), "plenzo-pdfrender");
    return PdfRender::parseOptions(static_cast<int>(args.size()), args.data(), error);
}

// A row's options go in front of in.pdf, and the whole line must parse before the predicate looks
// at the fields. Some rows also fix what an option leaves alone: -rx 72 keeps resolutionY at 150,
// -f 3 keeps lastPage at 0 and -l 7 keeps firstPage at 1.
TEST(RenderOptionsTable, EveryOptionSetsItsValue) {
    struct Case {
        std::vector<const char*> args; // before "in.pdf"
        std::function<bool(const RenderOptions&)> holds;
    };
    // Page numbers are kept as typed, so -f 3 gives firstPage 3. The fields of -scale-to-x and
    // -scale-to-y depend on each other: with neither option given both are -1, but a size for one
    // turns the other to 0, even where -1 was typed for it. So -scale-to-y -1 -scale-to-x 640
    // gives 640 and 0. -multipage alone also switches the output kind to TIFF.
    const Case cases[] = {
        {{},
         [](const RenderOptions& o) {
             // An absent password differs from an empty one: both are unset here, while -upw with
             // an empty argument gives a set, empty string. jobs 0 marks an absent -j, since -j 0
             // is refused.
             return o.kind == OutputKind::Png && o.resolutionX == 150.0 && o.zoom == 100.0 &&
                    o.jpegQuality == 90 && o.tiffCompression == Tools::TiffCompression::Lzw &&
                    o.antialias == Tools::AntiAliasing::On && !o.ownerPassword && !o.userPassword &&
                    o.jobs == 0 && o.copies == -1 && o.scaleTo == -1 && o.scaleToX == -1 &&
                    o.scaleToY == -1;
         }},
        {{"-png"}, [](const RenderOptions& o) { return o.kind == OutputKind::Png; }},
        {{"-jpeg"}, [](const RenderOptions& o) { return o.kind == OutputKind::Jpeg; }},
        {{"-jpg"}, [](const RenderOptions& o) { return o.kind == OutputKind::Jpeg; }},
        {{"-tiff"}, [](const RenderOptions& o) { return o.kind == OutputKind::Tiff; }},
        {{"-tif"}, [](const RenderOptions& o) { return o.kind == OutputKind::Tiff; }},
        {{"-gif"}, [](const RenderOptions& o) { return o.kind == OutputKind::Gif; }},
        {{"-bmp"}, [](const RenderOptions& o) { return o.kind == OutputKind::Bmp; }},
        {{"-multipage"},
         [](const RenderOptions& o) { return o.multipage && o.kind == OutputKind::Tiff; }},
        {{"-singlefile"}, [](const RenderOptions& o) { return o.singleFile; }},
        {{"-transp"}, [](const RenderOptions& o) { return o.transparent; }},
        {{"-cropbox"}, [](const RenderOptions& o) { return o.useCropBox; }},
        {{"-o"}, [](const RenderOptions& o) { return o.oddOnly && !o.evenOnly; }},
        {{"-e"}, [](const RenderOptions& o) { return o.evenOnly && !o.oddOnly; }},
        {{"-q"}, [](const RenderOptions& o) { return o.quiet; }},
        {{"-verbose"}, [](const RenderOptions& o) { return o.verbose; }},
        {{"-v"}, [](const RenderOptions& o) { return o.verbose; }},
        {{"-print"}, [](const RenderOptions& o) { return o.print; }},
        {{"-duplex"}, [](const RenderOptions& o) { return o.duplex; }},
        {{"-f", "3"}, [](const RenderOptions& o) { return o.firstPage == 3 && o.lastPage == 0; }},
        {{"-l", "7"}, [](const RenderOptions& o) { return o.firstPage == 1 && o.lastPage == 7; }},
        {{"-r", "300"},
         [](const RenderOptions& o) { return o.resolutionX == 300 && o.resolutionY == 300; }},
        {{"-rx", "72"},
         [](const RenderOptions& o) { return o.resolutionX == 72 && o.resolutionY == 150; }},
        {{"-ry", "72.5"},
         [](const RenderOptions& o) { return o.resolutionX == 150 && o.resolutionY == 72.5; }},
        {{"-zoom", "250"}, [](const RenderOptions& o) { return o.zoom == 250; }},
        {{"-scale-to", "800"}, [](const RenderOptions& o) { return o.scaleTo == 800; }},
        {{"-scale-to-x", "640"},
         [](const RenderOptions& o) { return o.scaleToX == 640 && o.scaleToY == 0; }},
        {{"-scale-to-y", "-1", "-scale-to-x", "640"},
         [](const RenderOptions& o) { return o.scaleToX == 640 && o.scaleToY == 0; }},
        {{"-scale-to-y", "480"},
         [](const RenderOptions& o) { return o.scaleToX == 0 && o.scaleToY == 480; }},
        {{"-jpegopt", "quality=55"}, [](const RenderOptions& o) { return o.jpegQuality == 55; }},
        {{"-jpeg-quality", "0"}, [](const RenderOptions& o) { return o.jpegQuality == 0; }},
        {{"-tiffcompression", "none"},
         [](const RenderOptions& o) { return o.tiffCompression == Tools::TiffCompression::None; }},
        {{"-tiffcompression", "ccitt4"},
         [](const RenderOptions& o) {
             // none and ccitt4 both differ from the Lzw of the defaults, so an option that set
             // nothing would not pass.
             return o.tiffCompression == Tools::TiffCompression::Ccitt4;
         }},
        {{"-antialias", "default"},
         [](const RenderOptions& o) { return o.antialias == Tools::AntiAliasing::Configuration; }},
        {{"-antialias", "best"},
         [](const RenderOptions& o) { return o.antialias == Tools::AntiAliasing::On; }},
        {{"-opw", "owner"},
         [](const RenderOptions& o) { return o.ownerPassword == "owner" && !o.userPassword; }},
        {{"-upw", ""},
         [](const RenderOptions& o) { return o.userPassword == "" && !o.ownerPassword; }},
        {{"-printer", "office"}, [](const RenderOptions& o) { return o.printer == "office"; }},
        {{"-tray", "Tray 2"}, [](const RenderOptions& o) { return o.tray == "Tray 2"; }},
        {{"-copies", "9999"}, [](const RenderOptions& o) { return o.copies == 9999; }},
        {{"-print-to-file", "job.ps"},
         [](const RenderOptions& o) { return o.printToFile == "job.ps"; }},
        {{"-j", "8"}, [](const RenderOptions& o) { return o.jobs == 8; }},
        {{"--j", "2", "--zoom", "50"},
         [](const RenderOptions& o) { return o.jobs == 2 && o.zoom == 50; }},
        {{"-outdir", "out"},
         [](const RenderOptions& o) { return o.outputFolder == "out" && o.input == "in.pdf"; }},
    };
    for (const Case& c : cases) {
        // The table is const, so the file name is added to a copy. It comes last, behind the
        // option's own value; an option that took one argument too many would swallow in.pdf and
        // leave the line without a file.
        std::vector<const char*> args = c.args;
        args.push_back("in.pdf");
        std::string error;
        const std::optional<RenderOptions> o = parse(args, error);
        // The defaults row has no arguments, and args[0] on an empty vector is undefined.
        const std::string label = c.args.empty() ? "(defaults)" : c.args[0];
        // The test stops at a refused row, since the next line reads *o.
        ASSERT_TRUE(o) << label << ": " << error;
        EXPECT_TRUE(c.holds(*o)) << label;
        // Checked for the whole table because it shows that an option took its own arguments and
        // no more or fewer: a value left unread would stand before in.pdf as a file name.
        EXPECT_EQ(o->input, "in.pdf") << label;
    }
}

// Help lifts the demand for a file: an empty line is refused with "no PDF file given", while these
// lines, which name no file either, succeed.
TEST(RenderOptionsTable, HelpIsAnsweredWithoutFileNames) {
    for (const char* help : {"-h", "-help", "--help", "-?"}) {
        std::string error;
        const std::optional<RenderOptions> o = parse({help}, error);
        ASSERT_TRUE(o) << help << ": " << error;
        EXPECT_TRUE(o->help) << help;
    }
}

// Besides mistakes in a single option, the table holds options that are valid alone but not
// together. With -outdir out, for example, x/a.pdf and y/a.pdf differ only in their folder, so
// their output names would collide.
TEST(RenderOptionsTable, MistakesAndTheirMessages) {
    struct Case {
        std::vector<const char*> args;
        const char* message;
    };
    // Numeric options here tell a missing value from a bad one: -f at the end "needs a value",
    // while "x" for -l and "0" for -f are both a "bad value", whether the text is no number or out
    // of range. The parser's Number kind differs, saying "needs a number" for absent and
    // unreadable text alike. Names are shown with one dash, so --r is reported as -r. -jpegopt
    // wants the quality= prefix and refuses a bare 70.
    const Case cases[] = {
        {{}, "no PDF file given"},
        {{"-bogus", "a.pdf"}, "unknown option -bogus"},
        {{"--bogus", "a.pdf"}, "unknown option -bogus"},
        {{"-png", "-x"}, "unknown option -x"},
        {{"a.pdf", "-f"}, "option -f needs a value"},
        {{"a.pdf", "-l"}, "option -l needs a value"},
        {{"a.pdf", "--r"}, "option -r needs a value"},
        {{"a.pdf", "-zoom"}, "option -zoom needs a value"},
        {{"a.pdf", "-jpegopt"}, "option -jpegopt needs a value"},
        {{"a.pdf", "-tiffcompression"}, "option -tiffcompression needs a value"},
        {{"a.pdf", "-antialias"}, "option -antialias needs a value"},
        {{"a.pdf", "-opw"}, "option -opw needs a value"},
        {{"a.pdf", "-printer"}, "option -printer needs a value"},
        {{"a.pdf", "-copies"}, "option -copies needs a value"},
        {{"a.pdf", "-j"}, "option -j needs a value"},
        {{"a.pdf", "-outdir"}, "option -outdir needs a value"},
        {{"-f", "0", "a.pdf"}, "bad value '0' for -f"},
        {{"-l", "x", "a.pdf"}, "bad value 'x' for -l"},
        {{"-r", "abc", "a.pdf"}, "bad value 'abc' for -r"},
        {{"-rx", "0.5", "a.pdf"}, "bad value '0.5' for -rx"},
        {{"-ry", "4801", "a.pdf"}, "bad value '4801' for -ry"},
        {{"-zoom", "", "a.pdf"}, "bad value '' for -zoom"},
        {{"-zoom", "0", "a.pdf"}, "bad value '0' for -zoom"},
        {{"-scale-to", "0", "a.pdf"}, "bad value '0' for -scale-to"},
        {{"-scale-to-x", "-2", "a.pdf"}, "bad value '-2' for -scale-to-x"},
        {{"-jpegopt", "quality=101", "a.pdf"}, "bad value 'quality=101' for -jpegopt"},
        {{"-jpegopt", "70", "a.pdf"}, "bad value '70' for -jpegopt"},
        {{"-jpeg-quality", "-1", "a.pdf"}, "bad value '-1' for -jpeg-quality"},
        {{"-tiffcompression", "zip", "a.pdf"}, "bad value 'zip' for -tiffcompression"},
        {{"-antialias", "gray", "a.pdf"}, "bad value 'gray' for -antialias"},
        {{"-copies", "0", "a.pdf"}, "bad value '0' for -copies"},
        {{"-j", "0", "a.pdf"}, "bad value '0' for -j"},
        {{"-j", "1025", "a.pdf"}, "bad value '1025' for -j"},
        {{"-outdir", "", "a.pdf"}, "bad value '' for -outdir"},
        {{"-o", "-e", "a.pdf"}, "-o and -e exclude each other"},
        {{"-f", "3", "-l", "2", "a.pdf"}, "the last page comes before the first"},
        {{"-multipage", "-jpeg", "a.pdf"}, "-multipage writes TIFF only"},
        {{"a.pdf", "-"}, "standard output takes one image"},
        {{"a.pdf", "b", "c"}, "too many file names"},
        {{"-outdir", "out", "-print", "a.pdf"}, "does not go with -print"},
        {{"-outdir", "out", "x/a.pdf", "y/a.pdf"}, "would write the same files"},
    };
    for (const Case& c : cases) {
        // A fresh string for each row keeps the text of an earlier row from satisfying the search
        // below.
        std::string error;
        EXPECT_FALSE(parse(c.args, error)) << c.message;
        // The expected text may be just a part of the message, so words around it can change
        // without failing the row.
        EXPECT_NE(error.find(c.message), std::string::npos)
            << "expected: " << c.message << "\ngot: " << error;
    }
}

} // namespace
} // namespace ToolsTests
