// The main of a fuzz target outside libFuzzer: runs the target once on each
// file named, or on every file of each folder named (in name order), and
// reports each one on standard error before running it, so that a crash
// names its input. Used by the regression tests in every build.
//
// Inputs named *.capped show their fault only with the target's caps on
// (PLENZO_FUZZ_CAP_KNOWN): a folder gives those files alone when the caps are
// on and every other file when they are off.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

bool runFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot be read\n", file.c_str());
        return false;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    std::fprintf(stderr, "%s (%zu bytes)\n", file.c_str(), bytes.size());
    // A copy of its own on the heap, as libFuzzer hands inputs over, so that
    // the sanitizer sees a read past the end.
    std::vector<std::uint8_t> input(bytes.begin(), bytes.end());
    LLVMFuzzerTestOneInput(input.data(), input.size());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    LLVMFuzzerInitialize(&argc, &argv);
    int inputs = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(path)) {
            const bool capped = std::getenv("PLENZO_FUZZ_CAP_KNOWN") != nullptr;
            for (const auto& entry : std::filesystem::directory_iterator(path)) {
                if (entry.is_regular_file() && entry.path().filename().string()[0] != '.' &&
                    (entry.path().extension() == ".capped") == capped) {
                    files.push_back(entry.path());
                }
            }
            std::sort(files.begin(), files.end());
        } else {
            files.push_back(path);
        }
        for (const auto& file : files) {
            if (!runFile(file)) {
                return 1;
            }
            ++inputs;
        }
    }
    std::fprintf(stderr, "%d input(s) ran\n", inputs);
    return 0;
}
