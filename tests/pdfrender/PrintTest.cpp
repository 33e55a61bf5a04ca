// Printing through the library's printer context, on the private CUPS
// scheduler of the printing tests (skipped when cupsd is not installed).
#include "RenderFixture.h"
#include "support/CupsTestServer.h"
#include "support/PostScriptPages.h"

#include <cmath>

namespace PdfRenderTests {
namespace {

// Each test runs the tool as a separate process against the scheduler that SetUp fetches, then
// judges the job by the spooled record, the PostScript produced or the exit code. The fixture only
// borrows the server pointer and never deletes it.
class PrintJob : public ::testing::Test {
protected:
    void SetUp() override { server = TestSupport::cupsTestServerForTest(); }
    TestSupport::CupsTestServer* server = nullptr;
};

TEST_F(PrintJob, PagesReachThePrinterAtTheirSizes) {
    // Counted before the run, so jobs already on the scheduler don't matter: exactly one more must
    // appear.
    const std::size_t before = server->jobs().size();
    const ToolResult run = runTool({"-print", "-printer", TestSupport::CupsTestServer::PrinterQueue,
                                    "-f", "1", "-l", "2", samplePdf()});
    ASSERT_TRUE(run.exited && run.exitCode == 0) << run.output;
    const std::vector<TestSupport::SpooledJob> jobs = server->jobs();
    // Fatal on a mismatch, because back() below needs a non-empty list and must be this run's job.
    ASSERT_EQ(jobs.size(), before + 1);
    EXPECT_EQ(jobs.back().name, "Plenzo - PRN Export");
    // The wait comes before the output is read; an unfinished job could leave it missing or cut
    // short.
    EXPECT_EQ(server->waitForJob(jobs.back().id), "completed");
    const TestSupport::PostScriptDocument printed = TestSupport::parsePostScript(
        TestSupport::readFile(server->outputOf(TestSupport::CupsTestServer::PrinterQueue)));
    ASSERT_EQ(printed.pages.size(), 2u);
    // Page 1 is A4 portrait; page 2 (792 x 612) is printed on Letter.
    EXPECT_NEAR(printed.pages[0].mediaWidth, 595.0, 1.0);
    EXPECT_NEAR(printed.pages[0].mediaHeight, 842.0, 1.0);
    // The longer side is compared, so Letter passes whether reported as 792 x 612 or 612 x 792.
    EXPECT_NEAR(std::max(printed.pages[1].mediaWidth, printed.pages[1].mediaHeight), 792.0, 1.0);
}

TEST_F(PrintJob, PrintToFileWritesTheJobIntoTheFile) {
    const std::string file = scratchFolder("print-file") + "/job.pdf";
    const ToolResult run = runTool({"-print", "-printer", TestSupport::CupsTestServer::PrinterQueue,
                                    "-print-to-file", file, "-f", "4", "-l", "6", samplePdf()});
    ASSERT_TRUE(run.exited && run.exitCode == 0) << run.output;
    ASSERT_TRUE(fileExists(file));
    // The platform writes the job's printer language (PostScript) to the file.
    const TestSupport::PostScriptDocument printed =
        TestSupport::parsePostScript(TestSupport::readFile(file));
    EXPECT_EQ(printed.title, "Plenzo - PRN Export");
    // Pages 4 to 6 inclusive make three.
    EXPECT_EQ(printed.pages.size(), 3u);
}

TEST_F(PrintJob, ARefusingQueueGivesAnErrorExit) {
    const ToolResult run =
        runTool({"-print", "-printer", TestSupport::CupsTestServer::RejectingQueue, "-f", "6",
                 samplePdf()});
    // A crash must not pass for a refusal, so the process has to exit by itself before its code
    // counts.
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.exitCode, 4) << run.output;
    EXPECT_NE(run.output.find("printing on"), std::string::npos) << run.output;
}

} // namespace
} // namespace PdfRenderTests
