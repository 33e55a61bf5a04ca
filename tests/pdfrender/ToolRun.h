#pragma once

#include <string>
#include <vector>

namespace PdfRenderTests {

// One run of plenzo-pdfrender as a child process.
struct ToolResult {
    bool exited = false; // false: ended by a signal (a crash)
    int exitCode = -1;
    int signal = 0;
    std::string output; // standard error and standard output, merged
};

// How the child is started, for the cases that need more than the defaults.
struct ToolLaunch {
    // A file standard output goes to (as "/dev/full"); empty: merged with
    // standard error into the result's output.
    std::string standardOutput;
    // RLIMIT_FSIZE in bytes for the child, with SIGXFSZ ignored so that a
    // write past it fails with EFBIG as on a full disk; negative: none.
    long long fileSizeLimit = -1;
};

ToolResult runTool(const std::vector<std::string>& arguments);
ToolResult runTool(const std::vector<std::string>& arguments, const ToolLaunch& launch);

// A fresh, empty folder for one test's files, under the build's test output
// (one per test process: ctest runs the cases of a suite side by side).
std::string scratchFolder(const std::string& name);

// The whole file, or empty when it cannot be read.
std::string readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::string& bytes);
bool fileExists(const std::string& path);

} // namespace PdfRenderTests
