#include "support/PlatformSession.h"

#include "Core/Log.h"
#include "platform/Gdiplus.h"

#include <memory>

namespace Fuzz {

namespace {

class SilentSink : public Core::LogSink {
public:
    void write(int, const Core::String&) override {}
};

} // namespace

void startPlatform() {
    static const bool started = [] {
        Core::Log::setSink(std::make_shared<SilentSink>());
        Gdiplus::GdiplusStartupInput input;
        ULONG_PTR token = 0;
        // Never shut down: the process ends with the fuzzer.
        return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
    }();
    (void)started;
}

} // namespace Fuzz
