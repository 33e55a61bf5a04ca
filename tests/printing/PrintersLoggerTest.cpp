// The installed-printers logger: started by the first printer output context
// of the process, on its own thread, once. A binary of its own, so that no
// other test has started it before.

#include "printing/PrintTestSupport.h"

#include "printing/AvailablePrintersLogger.h"
#include "printing/PrinterOutputContext.h"

namespace PrintTests {
namespace {

using Drawing::GDIPLUS::PrinterOutputContext;

class PrintersLoggerTest : public SpoolerTest {};

TEST_F(PrintersLoggerTest, FirstContextLogsThePrintersOnceForTheProcess) {
    const LogCapture log;
    const std::string line = std::string("\t - ") + TestSupport::CupsTestServer::PrinterQueue;
    {
        PrinterOutputContext first(printer, Core::String());
        PrinterOutputContext second(rejecting, Core::String());
        AvailablePrintersLogger::waitForListing();
    }
    // A logger that this context started would be the one waited for here.
    PrinterOutputContext third(printer, Core::String());
    AvailablePrintersLogger::waitForListing();
    EXPECT_EQ(log.count(Core::Log::Trace, "Available printers:"), 1);
    EXPECT_EQ(log.count(Core::Log::Trace, line), 1);
    EXPECT_EQ(log.count(Core::Log::Trace,
                        std::string("\t - ") + TestSupport::CupsTestServer::RejectingQueue),
              1);
}

} // namespace
} // namespace PrintTests
