/*
 * Runs the pdfrender tool as a child process and gives the tests plain file helpers. The short
 * runTool passes a default launch to the full one, which puts the program's path before the
 * arguments and copies the child's outcome into a ToolResult. Tests usually take a scratchFolder
 * first, since clearing it deletes what an earlier call with the same name left there.
 */
#include "ToolRun.h"

#include "support/ChildProcess.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

namespace PdfRenderTests {

ToolResult runTool(const std::vector<std::string>& arguments) {
    return runTool(arguments, ToolLaunch{});
}

ToolResult runTool(const std::vector<std::string>& arguments, const ToolLaunch& launch) {
    std::vector<std::string> argv{PLENZO_PDFRENDER};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    TestSupport::ProcessResult run = TestSupport::runProcess(argv, launch);
    ToolResult result;
    result.exited = run.exited;
    result.exitCode = run.exitCode;
    result.signal = run.signal;
    result.timedOut = run.timedOut;
    result.output = std::move(run.output);
    // A crash or a non-zero exit adds no note; callers see those in exited, signal and exitCode.
    if (!run.started || run.timedOut) {
        result.output += "\n[plenzo-pdfrender " + run.describe() + "]";
    }
    return result;
}

std::string scratchFolder(const std::string& name) {
    const char* base = std::getenv("PLENZO_TEST_OUTPUT");
    const std::filesystem::path folder = std::filesystem::path(base != nullptr ? base : "/tmp") /
                                         "pdfrender" / (name + "-" + std::to_string(getpid()));
    // Process ids come round again, so a folder of the same name may still hold old files.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool fileExists(const std::string& path) {
    return std::filesystem::exists(path);
}

} // namespace PdfRenderTests
