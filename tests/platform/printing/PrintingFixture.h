#pragma once
// Fixture of the platform printing tests: the private scheduler (skipped with
// its reason when cupsd is not there) and UTF-16 names.

#include "PlatformTestSupport.h"
#include "support/CupsTestServer.h"

#include "platform/Windows.h"

#include <string>

namespace PlatformTests {

inline std::u16string wide(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

class SpoolerTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        server = TestSupport::cupsTestServerForTest();
    }

    TestSupport::CupsTestServer* server = nullptr;
    const std::u16string printer = wide(TestSupport::CupsTestServer::PrinterQueue);
    const std::u16string rejecting = wide(TestSupport::CupsTestServer::RejectingQueue);
};

} // namespace PlatformTests
