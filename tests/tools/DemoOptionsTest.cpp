// The command lines of plenzo-demo and plenzo-filters, option by option:
// what each sets, and the message of each mistake.
#include "DemoOptions.h"
#include "FilterOptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ToolsTests {
namespace {

using Demo::DemoOptions;
using Demo::FilterOptions;

// Takes args by value so that the program name can go in front without changing the caller's
// table: {"out"} becomes argc 2 with "out" at index 1, and {} becomes argc 1. The vector holds
// pointers only, and the tests' string literals keep them valid.
std::optional<DemoOptions> parseDemo(std::vector<const char*> args, std::string& error) {
    args.insert(args.begin(), "plenzo-demo");
    return Demo::parseOptions(static_cast<int>(args.size()), args.data(), error);
}

// The fixed 5 is the page limit behind the filter tests: --page 5 is taken, and --page 6 is
// refused with "a page number from 1 to 5".
std::optional<FilterOptions> parseFilters(std::vector<const char*> args, std::string& error) {
    args.insert(args.begin(), "plenzo-filters");
    return Demo::parseFilterOptions(static_cast<int>(args.size()), args.data(), 5, error);
}

TEST(DemoOptionsTable, EveryOptionSetsItsValue) {
    struct Case {
        std::vector<const char*> args;
        std::function<bool(const DemoOptions&)> holds;
    };
    // A row is a command line without the program name. The extension picks the MIME type, also in
    // capitals, a name without one gives PNG, and --format wins over the extension: iocap with
    // out.png does not give image/png.
    const Case cases[] = {
        {{"out.png"},
         [](const DemoOptions& o) {
             // With no options page is -1, which --page cannot give: it accepts numbers from 1 and
             // stores them counted from 0, so --page 3 gives 2.
             return o.output == "out.png" && o.mimeType == "image/png" && o.page == -1 &&
                    !o.multipage && o.properties.tiffCompression == 0 && o.printer.empty();
         }},
        {{"OUT.JPG"}, [](const DemoOptions& o) { return o.mimeType == "image/jpeg"; }},
        {{"out"}, [](const DemoOptions& o) { return o.mimeType == "image/png"; }},
        {{"--format", "iocap", "out.png"},
         [](const DemoOptions& o) { return o.mimeType == "application/vnd.ibm.iocap"; }},
        {{"--format", "tif", "--multipage", "out"},
         [](const DemoOptions& o) { return o.mimeType == "image/tiff" && o.multipage; }},
        {{"--page", "3", "out.png"}, [](const DemoOptions& o) { return o.page == 2; }},
        {{"--dpi", "300", "out.png"},
         [](const DemoOptions& o) {
             // One --dpi value fills both axes. Comparing floats with == holds because 300, like
             // the 12.5 of --zoom, is exact in binary.
             return o.properties.resolutionX == 300.0f && o.properties.resolutionY == 300.0f;
         }},
        {{"--zoom", "12.5", "out.png"},
         [](const DemoOptions& o) { return o.properties.zoom == 12.5f; }},
        {{"--transparent", "out.png"},
         [](const DemoOptions& o) { return o.properties.transparentBackground; }},
        {{"--size", "640x480", "out.png"},
         [](const DemoOptions& o) {
             return o.properties.targetWidth == 640.0f && o.properties.targetHeight == 480.0f;
         }},
        {{"--jpeg-quality", "40", "out.jpg"},
         [](const DemoOptions& o) { return o.properties.jpegQuality == 40; }},
        {{"--tiff-compression", "4", "out.tif"},
         [](const DemoOptions& o) { return o.properties.tiffCompression == 4; }},
        {{"--print", "office"},
         [](const DemoOptions& o) {
             // Printing needs no output path. copies stays -1 when --copies is absent, a value the
             // option itself cannot give, as it accepts 1 to 9999.
             return o.printer == "office" && o.paper == "a4" && o.copies == -1 && !o.duplex;
         }},
        {{"--print", "office", "--output-file", "job.ps", "--tray", "Tray 2", "--copies", "3",
          "--duplex", "--paper", "page"},
         [](const DemoOptions& o) {
             return o.printOutput == "job.ps" && o.tray == "Tray 2" && o.copies == 3 && o.duplex &&
                    o.paper == "page";
         }},
        {{"--help", "--bogus"}, [](const DemoOptions& o) { return o.help; }},
        {{"-h"}, [](const DemoOptions& o) { return o.help; }},
    };
    // The label c.args[0] needs at least one argument in a row, which these rows all have.
    for (const Case& c : cases) {
        std::string error;
        const std::optional<DemoOptions> o = parseDemo(c.args, error);
        // ASSERT ends the whole test at the first refused row, because *o on an empty optional is
        // undefined; a failed EXPECT lets the other rows run.
        ASSERT_TRUE(o) << c.args[0] << ": " << error;
        EXPECT_TRUE(c.holds(*o)) << c.args[0];
    }
}

TEST(DemoOptionsTable, MistakesAndTheirMessages) {
    struct Case {
        std::vector<const char*> args;
        const char* message;
    };
    // A bad number fails in one of two ways: "two" for --page is not a number, while 0 and 1.5 are
    // numbers the option does not take and get the range text. 1e300 for --copies must get the
    // range text too, so the bounds have to be checked before a conversion to int, which is
    // undefined for a double that large.
    const Case cases[] = {
        {{}, "no output path"},
        {{"a.png", "b.png"}, "more than one output path"},
        {{"-"}, "unknown option -"},
        {{"--bogus", "a.png"}, "unknown option --bogus"},
        {{"-format", "png", "a.png"}, "unknown option -format"},
        {{"a.png", "--format"}, "option --format needs a value"},
        {{"--print"}, "option --print needs a value"},
        {{"--print", "p", "--tray"}, "option --tray needs a value"},
        {{"--print", "p", "--paper", "a3"}, "option --paper needs a4, letter or page"},
        {{"a.png", "--page"}, "option --page needs a number"},
        {{"--page", "two", "a.png"}, "option --page needs a number"},
        {{"--page", "0", "a.png"}, "option --page needs a page number from 1"},
        {{"--page", "1.5", "a.png"}, "option --page needs a page number from 1"},
        {{"--dpi", "2401", "a.png"}, "option --dpi needs a resolution from 1 to 2400"},
        {{"--zoom", "0.5", "a.png"}, "option --zoom needs a percentage from 1 to 1000"},
        {{"--jpeg-quality", "101", "a.png"},
         "option --jpeg-quality needs a whole number from 0 to 100"},
        {{"--tiff-compression", "5", "a.tif"}, "option --tiff-compression needs 0, 1, 2, 3 or 4"},
        {{"--tiff-compression", "2.5", "a.tif"}, "option --tiff-compression needs 0, 1, 2, 3 or 4"},
        {{"--size", "640", "a.png"}, "option --size needs WxH with whole sizes from 1 to 65536"},
        {{"--size", "0x10", "a.png"}, "option --size needs WxH with whole sizes from 1 to 65536"},
        {{"a.png", "--size"}, "option --size needs WxH with whole sizes from 1 to 65536"},
        {{"--print", "p", "--copies", "0"}, "option --copies needs a whole number from 1 to 9999"},
        {{"--print", "p", "--copies", "1e300"},
         "option --copies needs a whole number from 1 to 9999"},
        {{"--print", "p", "a.png"}, "--print takes no OUTPUT (use --output-file for a file)"},
        {{"--duplex", "a.png"}, "--output-file, --tray, --copies and --duplex need --print"},
        {{"a.xyz"}, "unknown format 'xyz' (png, jpeg, tiff, gif, bmp, iocap)"},
        {{"--multipage", "a.png"}, "--multipage writes TIFF only"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parseDemo(c.args, error)) << c.message;
        EXPECT_EQ(error, c.message);
    }
}

TEST(FilterOptionsTable, OptionsAndDefaults) {
    std::string error;
    const std::optional<FilterOptions> defaults = parseFilters({"pictures"}, error);
    ASSERT_TRUE(defaults) << error;
    EXPECT_EQ(defaults->folder, "pictures");
    // These radii hold only while --radius is absent. The first --radius replaces the list and a
    // further one adds to it, so -1 and 11 below give two entries, not five.
    EXPECT_EQ(defaults->radii, (std::vector<float>{0.0f, 3.0f, 8.0f}));
    EXPECT_EQ(defaults->page, 0);
    EXPECT_EQ(defaults->dpi, 96.0f);
    EXPECT_FALSE(defaults->bench);

    // The numbers sit on accepted limits: radius -1 and 11, page 5 and 600 dpi. Page 5 is stored
    // as 4, counted from 0.
    const std::optional<FilterOptions> set = parseFilters(
        {"--radius", "-1", "--radius", "11", "--page", "5", "--dpi", "600", "--bench", "p"}, error);
    ASSERT_TRUE(set) << error;
    EXPECT_EQ(set->radii, (std::vector<float>{-1.0f, 11.0f}));
    EXPECT_EQ(set->page, 4);
    EXPECT_EQ(set->dpi, 600.0f);
    EXPECT_TRUE(set->bench);

    // --bench makes the folder optional, while an empty command line is refused with "no folder".
    const std::optional<FilterOptions> benchOnly = parseFilters({"--bench"}, error);
    ASSERT_TRUE(benchOnly) << error;
    EXPECT_TRUE(benchOnly->folder.empty());
    // The unknown -x behind --help is not reported, and no folder is asked for.
    const std::optional<FilterOptions> help = parseFilters({"--help", "-x"}, error);
    ASSERT_TRUE(help) << error;
    EXPECT_TRUE(help->help);
}

TEST(FilterOptionsTable, MistakesAndTheirMessages) {
    struct Case {
        std::vector<const char*> args;
        const char* message;
    };
    // Radius 12, page 6 and 601 dpi lie one past the limits accepted in the test above.
    const Case cases[] = {
        {{}, "no folder"},
        {{"a", "b"}, "more than one folder"},
        {{"--bogus", "a"}, "unknown option --bogus"},
        {{"a", "--radius"}, "option --radius needs a number"},
        {{"--radius", "12", "a"}, "option --radius needs a radius from -1 to 11"},
        {{"--page", "6", "a"}, "option --page needs a page number from 1 to 5"},
        {{"--page", "x", "a"}, "option --page needs a number"},
        {{"--dpi", "601", "a"}, "option --dpi needs a resolution from 1 to 600"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parseFilters(c.args, error)) << c.message;
        EXPECT_EQ(error, c.message);
    }
}

} // namespace
} // namespace ToolsTests
