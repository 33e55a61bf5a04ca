#pragma once
// Shared pieces of the library's printing tests: the private scheduler (a test
// is skipped with the reason when there is none), log capture with traces on,
// the exception a call raises, and a filled rectangle.

#include "Core/Exception.h"
#include "Core/Log.h"
#include "Core/String.h"
#include "Drawing/IOutputContext.h"
#include "support/CupsTestServer.h"
#include "support/LogCapture.h"
#include "support/RaisedBy.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace PrintTests {

// The printing tests read trace lines: each capture switches them on.
struct LogCapture : TestSupport::LogCapture {
    LogCapture() : TestSupport::LogCapture(Traces::On) {}
};

using TestSupport::raisedBy;

// Fills the rectangle (points) with an opaque color, no stroke.
void fillRect(Drawing::IOutputContext& context, float x, float y, float w, float h);

class SpoolerTest : public ::testing::Test {
protected:
    void SetUp() override;

    TestSupport::CupsTestServer* server = nullptr;
    const Core::String printer{TestSupport::CupsTestServer::PrinterQueue};
    const Core::String rejecting{TestSupport::CupsTestServer::RejectingQueue};
};

std::string utf8(const Core::String& text);

} // namespace PrintTests
