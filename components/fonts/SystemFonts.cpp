#include "SystemFonts.h"

#include "FontFiles.h"
#include "FontResolver.h"

#include <utility>

namespace Drawing::detail {

SystemFonts& SystemFonts::instance() {
    // Immortal: programs handed out may be released during process exit.
    static SystemFonts* const shared = new SystemFonts();
    return *shared;
}

Core::SmartPtr<FontProgram> SystemFonts::programFor(const FontRequest& request) {
    const std::lock_guard<std::mutex> lock(mutex);
    const auto known = answers.find(request);
    if (known != answers.end()) {
        return known->second;
    }
    Core::SmartPtr<FontProgram> program = resolve(request);
    if (!program.isNull()) {
        if (answers.size() >= kMaxRememberedRequests) {
            answers.clear();
        }
        answers.emplace(request, program);
    }
    return program;
}

Core::SmartPtr<FontProgram> SystemFonts::resolve(const FontRequest& request) {
    FontResolver& resolver = FontResolver::instance();
    if (const auto match = resolver.match(request)) {
        Core::SmartPtr<FontProgram> program = programOf(*match);
        if (!program.isNull()) {
            return program;
        }
    }
    const FontRequest generic{Core::String(FontResolver::kGenericSansSerif), request.italic,
                              request.bold};
    if (const auto match = resolver.match(generic)) {
        return programOf(*match);
    }
    return nullptr;
}

// The face is opened before the shared programs are consulted, because only
// the face tells which requested styles must be imitated.
Core::SmartPtr<FontProgram> SystemFonts::programOf(const FontMatch& match) {
    SystemFace opened = openSystemFace(match);
    if (!opened.face) {
        return nullptr;
    }
    const auto key = std::make_tuple(match.file, match.index, opened.synthesis);
    const auto known = programs.find(key);
    if (known != programs.end()) {
        return known->second; // the face just opened closes again
    }
    Core::SmartPtr<FontProgram> program = makeSystemProgram(std::move(opened));
    programs.emplace(key, program);
    return program;
}

} // namespace Drawing::detail
