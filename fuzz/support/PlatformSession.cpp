/*
 * Process-wide helpers for the fuzz targets: one-time setup before any drawing, and an optional
 * dump of a finished page's encoded bytes.
 */
#include "support/PlatformSession.h"

#include "Core/Log.h"
#include "platform/Gdiplus.h"

#include <cstdlib>
#include <fstream>
#include <memory>

namespace Fuzz {

namespace {

class SilentSink : public Core::LogSink {
public:
    void write(int, const Core::String&) override {}
};

} // namespace

void startPlatform() {
    // A function-local static is initialised once, even under concurrent first calls, so repeated
    // calls start nothing again.
    static const bool started = [] {
        Core::Log::setSink(std::make_shared<SilentSink>());
        Gdiplus::GdiplusStartupInput input;
        ULONG_PTR token = 0;
        // Never shut down: the process ends with the fuzzer.
        return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
    }();
    (void)started;
}

void keepPage(const std::vector<std::uint8_t>& bytes) {
    const char* name = std::getenv("PLENZO_FUZZ_PAGE");
    if (name == nullptr) {
        return;
    }
    // Binary mode stops newline translation from altering image bytes; truncation drops the tail
    // of a longer earlier page.
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

} // namespace Fuzz
