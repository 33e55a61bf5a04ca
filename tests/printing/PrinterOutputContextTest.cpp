// The printer output context end to end on the private scheduler: page groups
// as jobs or output files, per-page settings in the PostScript that reaches
// the device, and the exceptions with their printer name and error code.

#include "printing/PrintTestSupport.h"

#include "Core/Messages.h"
#include "Drawing/OutputType.h"
#include "platform/Windows.h"
#include "printing/PrinterOutputContext.h"
#include "support/GhostscriptPages.h"
#include "support/PostScriptPages.h"

namespace PrintTests {
namespace {

using Drawing::SizeF;
using Drawing::GDIPLUS::PrinterOutputContext;
using Drawing::GDIPLUS::PrintingOptions;
using TestSupport::parsePostScript;
using TestSupport::PostScriptDocument;
using TestSupport::readFile;

// Expected both as the title in the PostScript and as the name of the spooled job.
constexpr const char* kJobName = "Plenzo - PRN Export";

// By default there is no duplex, and copies of -1 requests no particular number.
PrintingOptions options(const char* source, bool duplex = false, int copies = -1) {
    PrintingOptions o;
    o.paperSource = Core::String(source);
    o.duplex = duplex;
    o.copies = copies;
    return o;
}

// Checks an exception whose arguments are the printer name and the error code, in that order. line
// is the number the exception itself carries. The ASSERT leaves only this helper, before the
// arguments are read, and the calling test goes on.
void expectPrintFailure(const Core::Exception& e, int message, const std::string& printer,
                        int error, int line) {
    EXPECT_EQ(e.getMessageNumber(), message);
    EXPECT_EQ(utf8(e.getSourceUnit()), "PrinterOutputContext");
    EXPECT_EQ(e.getLine(), line);
    ASSERT_EQ(e.getArguments().size(), 2);
    EXPECT_EQ(utf8(e.getArguments().toString(0)), printer);
    EXPECT_EQ(utf8(e.getArguments().toString(1)), std::to_string(error));
}

class PrinterOutputContextTest : public SpoolerTest {};

// Prints four pages into one file and reads the settings of each back from the PostScript. Page
// size, tray and duplex are worked out anew at each startPage, so pages of one document can
// differ.
TEST_F(PrinterOutputContextTest, OutputFileGetsEachPageWithItsOwnPaperTrayAndDuplex) {
    // Counted first because the queue may already hold jobs; the tests compare differences, not
    // totals.
    const std::size_t jobsBefore = server->jobs().size();
    const std::string path = server->scratchFolder("context-file") + "/document.ps";
    PrinterOutputContext context(printer, Core::String(path.c_str()));
    EXPECT_EQ(context.getType(), Drawing::OutputTypePrinter);
    // The spaces and the small letters are deliberate: the name must still find Tray 2.
    context.setPrintingOptions(options(" tray 2 ", true));
    context.startDocument();
    context.startPageGroup();
    context.startPage(SizeF(595.0f, 842.0f));
    fillRect(context, 72.0f, 72.0f, 72.0f, 72.0f);
    context.endPage();
    context.startPage(SizeF(842.0f, 595.0f));
    context.endPage();
    // Options change the later pages only; a custom size keeps the paper.
    context.setPrintingOptions(options("Manual Feed"));
    context.startPage(SizeF(612.0f, 792.0f));
    context.endPage();
    context.startPage(SizeF(600.0f, 800.0f));
    context.endPage();
    context.endPageGroup();
    context.endDocument();

    const PostScriptDocument doc = parsePostScript(readFile(path));
    EXPECT_EQ(doc.title, kJobName);
    struct Expected {
        const char* paper;
        const char* slot;
        const char* duplex;
        double width, height;
    };
    // The second page is A4 on its side, so its duplex changes to tumble. The fourth asked for 600
    // x 800, which matches no paper, and still comes out on the 612 x 792 Letter of the page
    // before it.
    const Expected expected[] = {
        {"A4", "Tray2", "DuplexNoTumble", 595, 842},
        {"A4", "Tray2", "DuplexTumble", 842, 595},
        {"Letter", "Manual", "None", 612, 792},
        {"Letter", "Manual", "None", 612, 792},
    };
    // Stops the test on a wrong page count, since the loop below indexes pages by the expected
    // rows.
    ASSERT_EQ(doc.pages.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(doc.pages[i].feature("*PageSize"), expected[i].paper);
        EXPECT_EQ(doc.pages[i].feature("*InputSlot"), expected[i].slot);
        EXPECT_EQ(doc.pages[i].feature("*Duplex"), expected[i].duplex);
        EXPECT_EQ(doc.pages[i].mediaWidth, expected[i].width);
        EXPECT_EQ(doc.pages[i].mediaHeight, expected[i].height);
    }
    // The rectangle at 72..144 pt from the paper's top left corner.
    ASSERT_TRUE(doc.pages[0].hasBbox);
    // PostScript counts y upwards from the bottom edge, while the rectangle was placed from the
    // top. On paper 842 high, 72 to 144 from the top is 698 to 770 from the bottom; one point of
    // tolerance allows for rounding.
    EXPECT_NEAR(doc.pages[0].bbox[0], 72.0, 1.0);
    EXPECT_NEAR(doc.pages[0].bbox[1], 842.0 - 144.0, 1.0);
    EXPECT_NEAR(doc.pages[0].bbox[2], 144.0, 1.0);
    EXPECT_NEAR(doc.pages[0].bbox[3], 842.0 - 72.0, 1.0);
    // Output sent to a file must not leave a job in the queue.
    EXPECT_EQ(server->jobs().size(), jobsBefore);
}

// With an empty output name the pages go to the spooler. Each startPageGroup opens a job and each
// endPageGroup hands it over, so two groups on one context make two jobs; startDocument is not
// needed for this.
TEST_F(PrinterOutputContextTest, EachPageGroupIsOneJobWithItsCopies) {
    const std::size_t jobsBefore = server->jobs().size();
    PrinterOutputContext context(printer, Core::String());
    context.setPrintingOptions(options("Tray 2", false, 2));
    for (int group = 0; group < 2; ++group) {
        context.startPageGroup();
        context.startPage(SizeF(595.0f, 842.0f));
        fillRect(context, 100.0f, 100.0f, 50.0f, 50.0f);
        context.endPage();
        context.endPageGroup();
        const std::vector<TestSupport::SpooledJob> jobs = server->jobs();
        // Checked after each group: the first adds one job, the second another. The ASSERT also
        // keeps jobs.back() from being called on an empty list.
        ASSERT_EQ(jobs.size(), jobsBefore + static_cast<std::size_t>(group) + 1);
        EXPECT_EQ(jobs.back().name, kJobName);
        // The scheduler works on its own, so the device output is complete only once the job is;
        // reading it earlier could give part of a file.
        ASSERT_EQ(server->waitForJob(jobs.back().id), "completed");
        // The device's PostScript: one page, two copies, the tray on each.
        const PostScriptDocument doc =
            parsePostScript(readFile(server->outputOf(TestSupport::CupsTestServer::PrinterQueue)));
        // One page times two copies. The count is the same after the second group, so the output
        // read here is that of the latest job alone.
        ASSERT_EQ(doc.pages.size(), 2u) << group;
        for (const auto& page : doc.pages) {
            EXPECT_EQ(page.feature("*InputSlot"), "Tray2");
        }
    }
    EXPECT_NE(server->pageLog().find(kJobName), std::string::npos);
}

// The number of copies is not visible as pages in the file, so it is run through Ghostscript and
// the printed sheets are counted and compared.
TEST_F(PrinterOutputContextTest, OutputFilePrintsItsCopies) {
    if (!TestSupport::ghostscriptInstalled()) {
        GTEST_SKIP() << "Ghostscript is not installed (Debian package ghostscript)";
    }
    const std::string folder = server->scratchFolder("context-copies");
    const std::string path = folder + "/copies.ps";
    PrinterOutputContext context(printer, Core::String(path.c_str()));
    context.setPrintingOptions(options("", false, 3));
    context.startPageGroup();
    for (int page = 0; page < 2; ++page) {
        context.startPage(SizeF(595.0f, 842.0f));
        // The rectangle sits at 72 on the first page and at 372 on the second, which makes the
        // sheets distinguishable.
        fillRect(context, 72.0f, 72.0f + 300.0f * static_cast<float>(page), 200.0f, 100.0f);
        context.endPage();
    }
    context.endPageGroup();
    // The printer's form collates: page 1, page 2, three times over.
    const TestSupport::PrintedSheets printed = TestSupport::printWithGhostscript(path, folder);
    ASSERT_TRUE(printed.ok) << printed.error;
    // Two pages in three copies.
    ASSERT_EQ(printed.sheets.size(), 6u);
    // Sheets 0 and 1 must differ, which uncollated copies (1, 1, 1, 2, 2, 2) would not satisfy;
    // without this check six equal sheets would pass the loop below.
    EXPECT_NE(printed.sheets[0], printed.sheets[1]);
    for (std::size_t i = 2; i < printed.sheets.size(); ++i) {
        // Sheets 2 and 4 are compared with sheet 0, sheets 3 and 5 with sheet 1.
        EXPECT_EQ(printed.sheets[i], printed.sheets[i % 2]) << i;
    }
}

// A copied context uses the same printer DC as its original but keeps its own printing options.
TEST_F(PrinterOutputContextTest, CopiesShareThePrinterDeviceContext) {
    const std::size_t jobsBefore = server->jobs().size();
    const std::string path = server->scratchFolder("context-copy") + "/copy.ps";
    PrinterOutputContext original(printer, Core::String(path.c_str()));
    PrinterOutputContext copy(original);
    // Set after copying, so the original must not see it: its page below still uses the default
    // tray.
    copy.setPrintingOptions(options("Manual Feed"));
    // The copy prints into the document its original started.
    original.startPageGroup();
    // The copy has started no page group itself. This works only because the document is open on
    // the DC both share.
    copy.startPage(SizeF(595.0f, 842.0f));
    copy.endPage();
    original.startPage(SizeF(595.0f, 842.0f));
    original.endPage();
    original.endPageGroup();
    const PostScriptDocument doc = parsePostScript(readFile(path));
    ASSERT_EQ(doc.pages.size(), 2u);
    EXPECT_EQ(doc.pages[0].feature("*InputSlot"), "Manual");
    EXPECT_EQ(doc.pages[1].feature("*InputSlot"), "Tray1"); // the bin of the form
    {
        // Made and dropped without a page group: no job.
        PrinterOutputContext unused(printer, Core::String());
    }
    // Covers both contexts: the pages above went to a file, and the unused one never started a
    // document.
    EXPECT_EQ(server->jobs().size(), jobsBefore);
}

// Three failures at three stages: a queue that refuses the document, then a page started and a
// page ended with no document open.
TEST_F(PrinterOutputContextTest, SpoolerRefusalsRaiseWithPrinterNameAndErrorCode) {
    // Opening the rejecting queue succeeds; the refusal comes only when the page group starts its
    // document.
    PrinterOutputContext refused(rejecting, Core::String());
    expectPrintFailure(raisedBy([&] { refused.startPageGroup(); }),
                       Core::Messages::PrintDocumentStartFailed, utf8(rejecting),
                       static_cast<int>(ERROR_NOT_READY), 82);
    PrinterOutputContext idle(printer, Core::String());
    expectPrintFailure(raisedBy([&] { idle.startPage(SizeF(595.0f, 842.0f)); }),
                       Core::Messages::PrintPageStartFailed, utf8(printer),
                       static_cast<int>(ERROR_SPL_NO_STARTDOC), 105);
    // The failed startPage leaves the context usable, and endPage then fails with the same error
    // code but its own message and line.
    expectPrintFailure(raisedBy([&] { idle.endPage(); }), Core::Messages::PrintPageEndFailed,
                       utf8(printer), static_cast<int>(ERROR_SPL_NO_STARTDOC), 129);
}

// The constructor opens the printer, so it raises by itself and has to run inside the lambda.
TEST_F(PrinterOutputContextTest, UnknownPrinterIsTracedAndRaises36004) {
    // Must exist before the constructor runs, as the traces are written before the exception
    // leaves it.
    const LogCapture log;
    const Core::Exception e =
        raisedBy([] { PrinterOutputContext context(Core::String("no_such_queue"), {}); });
    EXPECT_TRUE(log.has(Core::Log::Trace, "Trying to print on : 'no_such_queue'"));
    EXPECT_TRUE(log.has(Core::Log::Trace, "Opening printer 'no_such_queue' failed"));
    EXPECT_EQ(e.getMessageNumber(), Core::Messages::PrinterDeviceContextNotCreated);
    // The error comes from the device context underneath, hence a source unit other than in the
    // tests above and a single argument, the system's error text, with no printer name.
    EXPECT_EQ(utf8(e.getSourceUnit()), "DeviceContext");
    EXPECT_EQ(e.getLine(), 159);
    ASSERT_EQ(e.getArguments().size(), 1);
    EXPECT_EQ(utf8(e.getArguments().toString(0)), "No such device"); // ENODEV
}

// The driver details are traced while the context is constructed, so the capture has to start
// first. The page group traces follow only with the calls further down.
TEST_F(PrinterOutputContextTest, OpeningTracesTheDriverInformation) {
    const LogCapture log;
    PrinterOutputContext context(printer, Core::String());
    for (const char* line :
         {"Opening printer 'plenzo_test' succeeded", "Displaying printer driver information:",
          "Using printer 'plenzo_test'", "Printer driver name: 'Plenzo Test Printer, 1.0'",
          "Printer manufacturer name 'Plenzo'", "Printer hardware ID 'PlenzoTest_Printer'"}) {
        EXPECT_TRUE(log.has(Core::Log::Trace, line)) << line;
    }
    context.startPageGroup();
    EXPECT_TRUE(log.has(Core::Log::Trace, "Printer Ouptut Context Starting Page Group"));
    context.endPageGroup();
    EXPECT_TRUE(log.has(Core::Log::Trace, "Printer Ouptut Context Ending Page Group"));
}

} // namespace
} // namespace PrintTests
