// The installed-printers logger: started by the first printer output context
// of the process, on its own thread, once. A binary of its own, so that no
// other test has started it before.

#include "printing/PrintTestSupport.h"

#include "printing/PrinterOutputContext.h"

#include <chrono>
#include <thread>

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
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!log.has(Core::Log::Trace, line) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    PrinterOutputContext third(printer, Core::String());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(log.count(Core::Log::Trace, "Available printers:"), 1);
    EXPECT_EQ(log.count(Core::Log::Trace, line), 1);
    EXPECT_EQ(log.count(Core::Log::Trace,
                        std::string("\t - ") + TestSupport::CupsTestServer::RejectingQueue),
              1);
}

} // namespace
} // namespace PrintTests
