#pragma once

#include "Core/SmartPtr.h"
#include "FontRequest.h"
#include "Fonts/FontProgram.h"

#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <unordered_map>

namespace Drawing::detail {

// The process-wide programs of system fonts. A program is made once per
// (font file, face index, synthesis) and shared by every request that
// resolves to it, so a face is opened once however many contexts draw with
// it; answers to requests are remembered too, because the renderer asks for
// the font of every string it draws. Thread-safe.
class SystemFonts {
public:
    static SystemFonts& instance();

    SystemFonts(const SystemFonts&) = delete;
    SystemFonts& operator=(const SystemFonts&) = delete;

    // The program for request; the generic sans-serif font when the match
    // cannot be opened; null only when no scalable font can be opened at all.
    Core::SmartPtr<FontProgram> programFor(const FontRequest& request);

private:
    SystemFonts() = default;
    Core::SmartPtr<FontProgram> resolve(const FontRequest& request);
    Core::SmartPtr<FontProgram> programOf(const FontMatch& match);

    // Requests name arbitrary families (a document may name thousands), so
    // the remembered answers are forgotten all at once past this many; the
    // programs themselves are bounded by the fonts installed.
    static constexpr std::size_t kMaxRememberedRequests = 4096;

    std::mutex mutex;
    std::unordered_map<FontRequest, Core::SmartPtr<FontProgram>, FontRequestHash> answers;
    std::map<std::tuple<std::string, int, int>, Core::SmartPtr<FontProgram>> programs;
};

} // namespace Drawing::detail
