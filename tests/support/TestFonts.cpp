// Selection of the test font configuration.

#include "TestFonts.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace TestSupport {
namespace {

// Ends the iteration list that fontconfig allocates, on every way out of the search.
struct StrListDeleter {
    void operator()(FcStrList* l) const { FcStrListDone(l); }
};

// Whether the current fontconfig configuration was read from file.
bool configurationLoaded(const std::string& file) {
    const std::unique_ptr<FcStrList, StrListDeleter> files(FcConfigGetConfigFiles(nullptr));
    if (files == nullptr) {
        return false;
    }
    std::error_code error;
    // Both sides are canonicalised, so a symbolic link or a ".." in either path does not hide a
    // match.
    const std::filesystem::path wanted = std::filesystem::weakly_canonical(file, error);
    while (const FcChar8* loaded = FcStrListNext(files.get())) {
        const std::filesystem::path path(reinterpret_cast<const char*>(loaded));
        if (std::filesystem::weakly_canonical(path, error) == wanted) {
            return true;
        }
    }
    return false;
}

} // namespace

void useTestFonts() {
    const std::string file = PLENZO_TEST_FONTS_CONF;
    // Checked first so that a missing file is reported as such and not as fontconfig having
    // started too early.
    if (!std::filesystem::exists(file)) {
        throw std::runtime_error("test font configuration missing: " + file);
    }
    // Has to come before FcInit, which reads the variable while loading; the 1 replaces a value
    // inherited from the environment.
    setenv("FONTCONFIG_FILE", file.c_str(), 1);
    // FcInit also succeeds when a configuration is already current, so its result alone cannot
    // show that this file was used.
    if (!FcInit() || !configurationLoaded(file)) {
        throw std::runtime_error("fontconfig was started before useTestFonts(); call it before "
                                 "anything uses fonts");
    }
}

} // namespace TestSupport
