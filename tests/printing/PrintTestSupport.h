#pragma once
// Shared pieces of the library's printing tests: the private scheduler (a test
// is skipped with the reason when there is none), log capture with traces on,
// the exception a call raises, and a filled rectangle.

#include "Core/Exception.h"
#include "Core/Log.h"
#include "Core/String.h"
#include "Drawing/IOutputContext.h"
#include "support/CupsTestServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace PrintTests {

// Collects the log lines written while it lives, with traces switched on.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines(int severity) const;
    // How many lines of the severity are exactly text.
    int count(int severity, const std::string& text) const;
    bool has(int severity, const std::string& text) const { return count(severity, text) > 0; }

private:
    struct Sink;
    std::shared_ptr<Sink> sink;
    std::shared_ptr<Core::LogSink> previous;
};

// The Core exception f raised; message number 0 and no source unit when none.
Core::Exception raisedBy(const std::function<void()>& f);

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
