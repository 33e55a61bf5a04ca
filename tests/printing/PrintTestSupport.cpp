#include "printing/PrintTestSupport.h"

#include "Drawing/Brush.h"
#include "Drawing/Color.h"
#include "Drawing/Path.h"
#include "support/GdiplusSession.h"

namespace PrintTests {
namespace {
const auto* const kSession = ::testing::AddGlobalTestEnvironment(new TestSupport::GdiplusSession);
} // namespace

struct LogCapture::Sink : Core::LogSink {
    void write(int severity, const Core::String& text) override {
        const std::lock_guard lock(mutex);
        captured.emplace_back(severity, text.toUtf8());
    }
    mutable std::mutex mutex;
    std::vector<std::pair<int, std::string>> captured;
};

LogCapture::LogCapture() : sink(std::make_shared<Sink>()) {
    previous = Core::Log::setSink(sink);
    Core::Log::setTraceEnabled(true);
}

LogCapture::~LogCapture() {
    Core::Log::setTraceEnabled(false);
    Core::Log::setSink(previous);
}

std::vector<std::string> LogCapture::lines(int severity) const {
    const std::lock_guard lock(sink->mutex);
    std::vector<std::string> result;
    for (const auto& [level, text] : sink->captured) {
        if (level == severity) {
            result.push_back(text);
        }
    }
    return result;
}

int LogCapture::count(int severity, const std::string& text) const {
    int n = 0;
    for (const std::string& line : lines(severity)) {
        n += line == text ? 1 : 0;
    }
    return n;
}

Core::Exception raisedBy(const std::function<void()>& f) {
    try {
        f();
    } catch (const Core::Exception& e) {
        return e;
    }
    return Core::Exception();
}

void fillRect(Drawing::IOutputContext& context, float x, float y, float w, float h) {
    context.setFill(Core::SmartPtr<Drawing::Brush>(new Drawing::SolidColorBrush(
        Core::SmartPtr<Drawing::Color>(new Drawing::RGBColor(200, 0, 0)))));
    context.setStroke(nullptr);
    Core::SmartPtr<Drawing::Path> path(new Drawing::Path());
    path->moveTo(x, y).lineTo(x + w, y).lineTo(x + w, y + h).lineTo(x, y + h).close();
    context.drawPath(path);
}

void SpoolerTest::SetUp() {
    server = TestSupport::cupsTestServerForTest();
}

std::string utf8(const Core::String& text) {
    return text.toUtf8();
}

} // namespace PrintTests
