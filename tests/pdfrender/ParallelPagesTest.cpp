// Pages drawn by several workers, alone or after other pages: the bytes of
// every output are the same whatever the order, the company or the number of
// workers. The ThreadSanitizer build runs these cases (label "threading").
#include "RenderFixture.h"

#include "PdfWriter.h"

#include <cstdio>
#include <filesystem>

namespace PdfRenderTests {
namespace {

// The page tree of kids (object references) under tree, the catalog, and
// the file.
std::string finishPageTree(Samples::PdfWriter& pdf, int tree, int catalog, const std::string& kids,
                           int pages) {
    pdf.object("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>",
               tree);
    pdf.object("<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>", catalog);
    return pdf.finish(catalog);
}

// A form of curved, anti-aliased edges drawn twice on the first page (its
// second use is painted from a fragment) and once on each later page at a
// small sub-pixel offset: what a later page shows must not depend on the
// fragment the first page left.
std::string recurringFormPdf(int pages) {
    Samples::PdfWriter pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    const int form = pdf.stream("/Type /XObject /Subtype /Form /BBox [0 0 20 20]",
                                "0 0 1 rg 10 0 m 15.5 0 20 4.5 20 10 c 20 15.5 15.5 20 10 20 c "
                                "4.5 20 0 15.5 0 10 c 0 4.5 4.5 0 10 0 c f\n");
    std::string kids;
    for (int p = 0; p < pages; ++p) {
        std::string content = "q 1 0 0 1 10 10 cm /F Do Q q 1 0 0 1 40 10 cm /F Do Q\n";
        if (p > 0) {
            // At 72 dpi, within the same eighth of a pixel as the fragment
            // of the first page (device y runs down from 48).
            content = "q 1 0 0 1 " + std::to_string(40.02 + 0.02 * p) + " " +
                      std::to_string(9.98 - 0.02 * p) + " cm /F Do Q\n";
        }
        const int stream = pdf.stream("", content);
        const int page = pdf.object("<< /Type /Page /Parent " + std::to_string(tree) +
                                    " 0 R /MediaBox [0 0 72 48] /Resources << /XObject << /F " +
                                    std::to_string(form) + " 0 R >> >> /Contents " +
                                    std::to_string(stream) + " 0 R >>");
        kids += std::to_string(page) + " 0 R ";
    }
    return finishPageTree(pdf, tree, catalog, kids, pages);
}

// Pages of text in a font that is neither embedded nor installed: every
// worker falls back to the library's generic family at the same time.
std::string unknownFontPdf(int pages) {
    Samples::PdfWriter pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    const int font = pdf.object("<< /Type /Font /Subtype /Type1 /BaseFont /Qzxv-NotAFont "
                                "/Encoding /WinAnsiEncoding >>");
    std::string kids;
    for (int p = 0; p < pages; ++p) {
        const int stream = pdf.stream("", "BT /F 14 Tf 6 20 Td (Page " + std::to_string(p + 1) +
                                              " of text) Tj ET\n");
        const int page = pdf.object("<< /Type /Page /Parent " + std::to_string(tree) +
                                    " 0 R /MediaBox [0 0 120 48] /Resources << /Font << /F " +
                                    std::to_string(font) + " 0 R >> >> /Contents " +
                                    std::to_string(stream) + " 0 R >>");
        kids += std::to_string(page) + " 0 R ";
    }
    return finishPageTree(pdf, tree, catalog, kids, pages);
}

// Pages of text in a Japanese CID font that is not embedded: every worker
// needs the system font that serves the collection on its first page.
std::string cjkNotEmbeddedPdf(int pages) {
    Samples::PdfWriter pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    const int descriptor =
        pdf.object("<< /Type /FontDescriptor /FontName /Ryumin-Light /Flags 6 /FontBBox "
                   "[-170 -331 1024 903] /ItalicAngle 0 /Ascent 723 /Descent -241 /CapHeight 709 "
                   "/StemV 69 >>");
    const int descendant = pdf.object(
        "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /Ryumin-Light /CIDSystemInfo << "
        "/Registry (Adobe) /Ordering (Japan1) /Supplement 2 >> /FontDescriptor " +
        std::to_string(descriptor) + " 0 R /DW 1000 >>");
    const int font = pdf.object(
        "<< /Type /Font /Subtype /Type0 /BaseFont /Ryumin-Light-Identity-H /Encoding /Identity-H "
        "/DescendantFonts [" +
        std::to_string(descendant) + " 0 R] >>");
    std::string kids;
    for (int p = 0; p < pages; ++p) {
        // The collection's CIDs of a few kana and kanji, a different one
        // first on every page.
        const std::string shown = "<" + std::string(p % 2 == 0 ? "034B" : "0CD4") + "0E8A07A0>";
        const int stream = pdf.stream("", "BT /F 20 Tf 6 14 Td " + shown + " Tj ET\n");
        const int page = pdf.object("<< /Type /Page /Parent " + std::to_string(tree) +
                                    " 0 R /MediaBox [0 0 120 48] /Resources << /Font << /F " +
                                    std::to_string(font) + " 0 R >> >> /Contents " +
                                    std::to_string(stream) + " 0 R >>");
        kids += std::to_string(page) + " 0 R ";
    }
    return finishPageTree(pdf, tree, catalog, kids, pages);
}

std::string pageFile(const std::string& root, int page, int pageCount) {
    const int digits = static_cast<int>(std::to_string(pageCount).size());
    std::string number = std::to_string(page);
    number.insert(number.begin(), static_cast<std::size_t>(digits) - number.size(), '0');
    return root + "-" + number + ".png";
}

struct Document {
    std::string name;
    std::string path;
    int pages;
};

std::vector<Document> documents(const std::string& folder) {
    const std::string forms = folder + "/recurring.pdf";
    writeBytes(forms, recurringFormPdf(4));
    const std::string unknown = folder + "/unknown-font.pdf";
    writeBytes(unknown, unknownFontPdf(8));
    const std::string cjk = folder + "/cjk-not-embedded.pdf";
    writeBytes(cjk, cjkNotEmbeddedPdf(6));
    return {{"recurring", forms, 4},
            {"unknown-font", unknown, 8},
            {"cjk-not-embedded", cjk, 6},
            {"sample", samplePdf(), 6},
            {"shapes", testSetPdf("shapes"), 2}};
}

TEST(ParallelPages, EveryPageIsTheSameAloneInOrderAndWithTwoOrEightWorkers) {
    const std::string folder = scratchFolder("parallel-pages");
    for (const Document& doc : documents(folder)) {
        SCOPED_TRACE(doc.name);
        const std::string inOrder = folder + "/" + doc.name + "-order";
        const std::string two = folder + "/" + doc.name + "-two";
        const std::string parallel = folder + "/" + doc.name + "-eight";
        ToolResult run = runTool({"-q", "-r", "72", "-j", "1", doc.path, inOrder});
        ASSERT_TRUE(run.exited && run.exitCode == 0) << run.output;
        run = runTool({"-q", "-r", "72", "-j", "2", doc.path, two});
        ASSERT_TRUE(run.exited && run.exitCode == 0) << run.output;
        run = runTool({"-q", "-r", "72", "-j", "8", doc.path, parallel});
        ASSERT_TRUE(run.exited && run.exitCode == 0) << run.output;
        for (int page = 1; page <= doc.pages; ++page) {
            const std::string alone = folder + "/" + doc.name + "-alone";
            const std::string p = std::to_string(page);
            run = runTool({"-q", "-r", "72", "-f", p, "-l", p, doc.path, alone});
            ASSERT_TRUE(run.exited && run.exitCode == 0) << run.output;
            const std::string expected = readBytes(pageFile(alone, page, doc.pages));
            ASSERT_FALSE(expected.empty()) << page;
            EXPECT_TRUE(readBytes(pageFile(inOrder, page, doc.pages)) == expected)
                << "page " << page << " differs after the pages before it";
            EXPECT_TRUE(readBytes(pageFile(two, page, doc.pages)) == expected)
                << "page " << page << " differs with two workers";
            EXPECT_TRUE(readBytes(pageFile(parallel, page, doc.pages)) == expected)
                << "page " << page << " differs with eight workers";
        }
    }
}

TEST(ParallelPages, AMultipageTiffHasTheSameBytesWithEightWorkers) {
    const std::string folder = scratchFolder("parallel-tiff");
    for (const Document& doc : documents(folder)) {
        SCOPED_TRACE(doc.name);
        const std::string one = folder + "/" + doc.name + "-1";
        const std::string eight = folder + "/" + doc.name + "-8";
        ToolResult run = runTool({"-q", "-r", "36", "-multipage", "-j", "1", doc.path, one});
        ASSERT_TRUE(run.exited && run.exitCode == 0) << run.output;
        run = runTool({"-q", "-r", "36", "-multipage", "-j", "8", doc.path, eight});
        ASSERT_TRUE(run.exited && run.exitCode == 0) << run.output;
        const std::string bytes = readBytes(one + ".tif");
        EXPECT_EQ(readTiffPages(one + ".tif").size(), static_cast<std::size_t>(doc.pages));
        EXPECT_TRUE(!bytes.empty() && readBytes(eight + ".tif") == bytes);
    }
}

// The tool's account of its threads (-verbose): the most at work at once,
// of how many, and the band pieces compressed by idle workers and by the
// encoders' own threads.
struct ThreadAccount {
    int most = -1;
    int of = -1;
    long idle = -1;
    long own = -1;
};

ThreadAccount threadAccount(const std::string& output) {
    ThreadAccount a;
    const std::size_t at = output.find("threads at work: at most ");
    if (at != std::string::npos) {
        std::sscanf(output.c_str() + at,
                    "threads at work: at most %d at once of %d; band pieces compressed by idle "
                    "workers: %ld, by the encoders' own threads: %ld",
                    &a.most, &a.of, &a.idle, &a.own);
    }
    return a;
}

// -j N keeps at most N threads at work at any moment, whatever the
// machine's cores: its page workers, and those without a page left, which
// compress the bands of the pages still being saved; the encoders start no
// threads of their own.
TEST(ParallelPages, JobsKeepAtMostThatManyThreadsAtWorkAndIdleOnesTakeBands) {
    const std::string folder = scratchFolder("thread-count");
    for (const Document& doc : documents(folder)) {
        long programsAlone = -1;
        for (const int jobs : {1, 2, 3}) {
            SCOPED_TRACE(doc.name + " -j " + std::to_string(jobs));
            const ToolResult run = runTool({"-verbose", "-r", "150", "-j", std::to_string(jobs),
                                            doc.path, folder + "/" + doc.name});
            ASSERT_TRUE(run.exited && run.exitCode == 0) << run.output;
            const ThreadAccount a = threadAccount(run.output);
            EXPECT_EQ(a.of, jobs) << run.output;
            EXPECT_GE(a.most, 1) << run.output;
            EXPECT_LE(a.most, jobs) << run.output;
            EXPECT_EQ(a.own, 0) << run.output;
            if (jobs == 1) {
                EXPECT_EQ(a.idle, 0) << run.output;
            }
            // The embedded programs are read once per document, not once
            // per worker.
            long programs = -1;
            const std::size_t read =
                run.output.find("embedded font programs read in this process: ");
            ASSERT_NE(read, std::string::npos) << run.output;
            std::sscanf(run.output.c_str() + read,
                        "embedded font programs read in this process: %ld", &programs);
            if (jobs == 1) {
                programsAlone = programs;
            }
            EXPECT_EQ(programs, programsAlone) << run.output;
            if (doc.name == "cjk-not-embedded") {
                // One font, so one look-up for the process whatever the
                // workers, and its file (when the system has one) read once.
                long lookups = -1;
                long files = -1;
                const std::size_t at = run.output.find("system fonts for fonts not embedded");
                ASSERT_NE(at, std::string::npos) << run.output;
                std::sscanf(run.output.c_str() + at,
                            "system fonts for fonts not embedded, in this process: %ld looked up, "
                            "%ld file(s) read",
                            &lookups, &files);
                EXPECT_EQ(lookups, 1) << run.output;
                EXPECT_GE(files, 0) << run.output;
                EXPECT_LE(files, 1) << run.output;
            }
        }
    }
    // One page of many bands on four threads: three have no page from the
    // start. Whether one of them is idle when the save starts is up to the
    // scheduler, so a few runs are allowed for it.
    bool taken = false;
    for (int attempt = 0; attempt < 5 && !taken; ++attempt) {
        const ToolResult run = runTool({"-verbose", "-r", "200", "-j", "4", "-f", "1", "-l", "1",
                                        samplePdf(), folder + "/one-page"});
        ASSERT_TRUE(run.exited && run.exitCode == 0) << run.output;
        const ThreadAccount a = threadAccount(run.output);
        EXPECT_LE(a.most, 4) << run.output;
        EXPECT_EQ(a.own, 0) << run.output;
        taken = a.idle > 0;
    }
    EXPECT_TRUE(taken) << "no band was compressed by an idle worker in five runs";
}

// Several documents in one process, each named after its file in the output
// folder, as each would be rendered alone.
TEST(ParallelPages, OneRunRendersSeveralDocumentsIntoAFolder) {
    const std::string folder = scratchFolder("several-documents");
    const std::vector<Document> docs = documents(folder);
    const std::string out = folder + "/out";
    std::filesystem::create_directories(out);
    std::vector<std::string> args{"-q", "-r", "36", "-j", "4", "-outdir", out};
    for (const Document& doc : docs) {
        args.push_back(doc.path);
    }
    const ToolResult run = runTool(args);
    ASSERT_TRUE(run.exited && run.exitCode == 0) << run.output;
    for (const Document& doc : docs) {
        SCOPED_TRACE(doc.name);
        const std::string single = folder + "/" + doc.name + "-single";
        const ToolResult alone = runTool({"-q", "-r", "36", "-j", "1", doc.path, single});
        ASSERT_TRUE(alone.exited && alone.exitCode == 0) << alone.output;
        const std::string stem = std::filesystem::path(doc.path).stem().string();
        for (int page = 1; page <= doc.pages; ++page) {
            const std::string expected = readBytes(pageFile(single, page, doc.pages));
            ASSERT_FALSE(expected.empty());
            EXPECT_TRUE(readBytes(pageFile(out + "/" + stem, page, doc.pages)) == expected) << page;
        }
    }
    // A document that cannot be opened gives the exit code; the documents
    // after it are rendered all the same.
    const std::string later = folder + "/later";
    std::filesystem::create_directories(later);
    const ToolResult missing = runTool(
        {"-q", "-r", "36", "-outdir", later, folder + "/missing.pdf", testSetPdf("shapes")});
    EXPECT_EQ(missing.exitCode, 1) << missing.output;
    EXPECT_TRUE(readPng(later + "/shapes-2.png"));
    // Two documents of one name would overwrite each other's pages.
    const ToolResult same = runTool({"-outdir", out, samplePdf(), samplePdf()});
    EXPECT_EQ(same.exitCode, 99) << same.output;
    EXPECT_NE(same.output.find("would write the same files"), std::string::npos) << same.output;
}

} // namespace
} // namespace PdfRenderTests
