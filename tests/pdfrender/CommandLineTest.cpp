// The tool's contract with its user: names, page selection, help, errors and
// exit codes; damaged files give pages or a clear error, never a crash.
#include "RenderFixture.h"

#include <cstdint>

namespace PdfRenderTests {
namespace {

TEST(CommandLine, HelpPrintsTheUsageAndSucceeds) {
    const ToolResult run = runTool({"--help"});
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.output.find("Usage: plenzo-pdfrender"), std::string::npos);
}

TEST(CommandLine, MistakesGiveAMessageAndTheirExitCode) {
    const std::string folder = scratchFolder("errors");
    // This file exists but holds no PDF, so its case differs from missing.pdf, which is never
    // created.
    writeBytes(folder + "/text.pdf", "this is not a PDF document\n");
    // One command line, the exit code it must give and a piece of text its output must contain.
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    };
    // The codes fall into groups: 99 for mistakes in the options or the page range, 1 for a
    // document that cannot be read, 2 for a picture that cannot be written, 4 for failed printing.
    // The "-f 40" case relies on the sample having fewer than 40 pages.
    const Case cases[] = {
        {{}, 99, "no PDF file given"},
        {{"-bogus", samplePdf()}, 99, "unknown option"},
        {{"-r", "abc", samplePdf()}, 99, "bad value"},
        {{"-f", "3", "-l", "2", samplePdf()}, 99, "last page comes before"},
        {{"-f", "40", samplePdf(), folder + "/x"}, 99, "after the last page"},
        {{"-o", "-e", samplePdf()}, 99, "exclude"},
        {{folder + "/missing.pdf", folder + "/x"}, 1, "cannot be opened"},
        {{folder + "/text.pdf", folder + "/x"}, 1, "text.pdf"},
        {{"-singlefile", samplePdf(), folder + "/no/such/folder/x"}, 2, "cannot be written"},
        {{"-print", "-printer", "no-such-printer", samplePdf()},
         4,
         "printing on 'no-such-printer' failed"},
    };
    for (const Case& c : cases) {
        const ToolResult run = runTool(c.args);
        ASSERT_TRUE(run.exited) << c.message;
        EXPECT_EQ(run.exitCode, c.exitCode) << c.message << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

TEST(CommandLine, PageSelectionAndNamesFollowTheOptions) {
    const std::string folder = scratchFolder("names");
    // The absent names catch pages written although the selection leaves them out, or a page
    // number added where none belongs.
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> expected;
        std::vector<std::string> absent;
    };
    // Each case has its own output name, so a file written by one cannot satisfy or break the
    // checks of another. Without a pattern the name gets a dash and the page number; -singlefile
    // drops both, and %03d places a padded number, so page 2 becomes page002.png.
    const Case cases[] = {
        {{"-f", "2", "-l", "3", samplePdf(), folder + "/a"}, {"a-2.png", "a-3.png"}, {"a-1.png"}},
        {{"-o", "-f", "1", "-l", "4", samplePdf(), folder + "/b"},
         {"b-1.png", "b-3.png"},
         {"b-2.png", "b-4.png"}},
        {{"-e", "-l", "4", samplePdf(), folder + "/c"}, {"c-2.png", "c-4.png"}, {"c-1.png"}},
        {{"-singlefile", "-f", "5", samplePdf(), folder + "/d"}, {"d.png"}, {"d-5.png"}},
        {{"-l", "2", samplePdf(), folder + "/page%03d.png"}, {"page001.png", "page002.png"}, {}},
        {{"-gif", "-f", "6", samplePdf(), folder + "/e"}, {"e-6.gif"}, {}},
        {{"-bmp", "-f", "6", samplePdf(), folder + "/f"}, {"f-6.bmp"}, {}},
        {{"-tiff", "-f", "6", samplePdf(), folder + "/g"}, {"g-6.tif"}, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"-r", "18", "-q"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ToolResult run = runTool(args);
        ASSERT_TRUE(run.exited && run.exitCode == 0) << run.output;
        for (const std::string& name : c.expected) {
            EXPECT_TRUE(fileExists(folder + "/" + name)) << name;
        }
        for (const std::string& name : c.absent) {
            EXPECT_FALSE(fileExists(folder + "/" + name)) << name;
        }
    }
    // The checks above only show that files exist; these two read a picture back, so they depend
    // on the pattern and TIFF cases having run.
    EXPECT_TRUE(readPng(folder + "/page002.png"));
    EXPECT_EQ(readTiffPages(folder + "/g-6.tif").size(), 1u);
}

TEST(CommandLine, VerboseReportsWhatTheInterfaceApproximated) {
    const ToolResult run = runTool(
        {"-verbose", "-r", "18", testSetPdf("transparency"), scratchFolder("verbose") + "/t"});
    ASSERT_TRUE(run.exited && run.exitCode == 0) << run.output;
    EXPECT_NE(run.output.find("1 page(s)"), std::string::npos) << run.output;
    // The blended object is blended over the pixels under it.
    EXPECT_NE(run.output.find("blend modes by raster fallback: 1"), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("blend modes painted as Normal"), std::string::npos) << run.output;
    // The group with an opacity of its own is composited from a raster.
    EXPECT_NE(run.output.find("transparency by raster fallback: 1"), std::string::npos)
        << run.output;
}

// Damaged copies of the sample and of some of the test set: cut short, or
// with bytes overwritten at seeded random places. Each must give pages
// (exit 0, readable images) or a clear error (exit 1 or 4), and never end by
// a signal; the sanitizer build runs the same cases.
TEST(DamagedFiles, GivePagesOrAClearErrorNeverACrash) {
    const std::string folder = scratchFolder("damaged");
    // The fixed start value gives the same damage on each run, so a failing variant can be
    // produced again.
    std::uint32_t seed = 20261222;
    auto next = [&seed] {
        // Unsigned arithmetic wraps at 32 bits, which is the modulus of this linear congruential
        // generator. Its lowest bits repeat after short periods, so the shift below drops eight of
        // them.
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    // Six documents with four cuts and four overwritten copies each give 48 variants.
    std::vector<std::pair<std::string, std::string>> variants;
    const std::pair<const char*, std::string> documents[] = {{"sample", samplePdf()},
                                                             {"forms", testSetPdf("forms")},
                                                             {"masks", testSetPdf("masks")},
                                                             {"type3", testSetPdf("type3")},
                                                             {"patterns", testSetPdf("patterns")},
                                                             {"images", testSetPdf("images")}};
    for (const auto& [tag, path] : documents) {
        const std::string original = readBytes(path);
        // An empty original would make the modulo by copy.size() below divide by zero.
        ASSERT_FALSE(original.empty()) << path;
        // The cuts range from a bare beginning to a file that lacks only its end: of 1000 bytes
        // they keep 10, 350, 850 and 990.
        for (const int percent : {1, 35, 85, 99}) {
            variants.emplace_back(std::string(tag) + "-cut" + std::to_string(percent),
                                  original.substr(0, original.size() * percent / 100));
        }
        for (int v = 0; v < 4; ++v) {
            std::string copy = original;
            // At most 24 bytes change, since a position can come up twice or receive the value it
            // already had.
            for (int k = 0; k < 24; ++k) {
                // Since C++17 the right side of an assignment is evaluated first, so the new byte
                // is drawn before its position. Swapping the two draws would change all the
                // overwritten variants.
                copy[next() % copy.size()] = static_cast<char>(next() & 0xFF);
            }
            variants.emplace_back(std::string(tag) + "-flip" + std::to_string(v), copy);
        }
    }
    for (const auto& [name, bytes] : variants) {
        const std::string pdf = folder + "/" + name + ".pdf";
        writeBytes(pdf, bytes);
        const ToolResult run = runTool({"-r", "12", "-q", pdf, folder + "/" + name});
        ASSERT_TRUE(run.exited) << name << " ended by signal " << run.signal;
        // Codes 2 and 99 fail here: the folder is writable and the options are valid, so damaged
        // input must not be reported as either kind of mistake.
        EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 1 || run.exitCode == 4)
            << name << ": exit " << run.exitCode << "\n"
            << run.output;
        // Success has to be backed by a readable first page; after an error exit no picture is
        // required.
        if (run.exitCode == 0) {
            EXPECT_TRUE(readPng(folder + "/" + name + "-1.png")) << name;
        }
    }
}

} // namespace
} // namespace PdfRenderTests
