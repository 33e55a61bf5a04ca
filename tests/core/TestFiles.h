#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace CoreTests {

// A fresh directory under the test output folder (or the system's temporary
// folder), unique to this process and removed with the object.
class ScratchDirectory {
public:
    explicit ScratchDirectory(const std::string& name) {
        const char* out = std::getenv("PLENZO_TEST_OUTPUT");
        const std::filesystem::path base =
            out != nullptr ? std::filesystem::path(out) : std::filesystem::temp_directory_path();
        dir = base / (name + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    std::string file(const std::string& name) const { return (dir / name).string(); }

private:
    std::filesystem::path dir;
};

} // namespace CoreTests
