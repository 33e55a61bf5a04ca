#pragma once

#include "support/ChildProcess.h"

#include <string>
#include <vector>

namespace PdfRenderTests {

// One run of plenzo-pdfrender as a child process.
struct ToolResult {
    bool exited = false; // false: ended by a signal (a crash, or killed at the bound)
    int exitCode = -1;
    int signal = 0;
    bool timedOut = false; // killed after TestSupport::kChildSeconds
    std::string output;    // standard error and standard output, merged; says so when killed
};

// How the child is started (standard output to a file, a file size limit);
// a run that takes longer than TestSupport::kChildSeconds is killed, so that
// a hang fails its test with that reason.
using ToolLaunch = TestSupport::ProcessLaunch;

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
