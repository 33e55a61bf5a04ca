#include "ToolRun.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

extern char** environ;

namespace PdfRenderTests {

ToolResult runTool(const std::vector<std::string>& arguments) {
    return runTool(arguments, ToolLaunch{});
}

ToolResult runTool(const std::vector<std::string>& arguments, const ToolLaunch& launch) {
    ToolResult result;
    const std::string logPath =
        std::filesystem::temp_directory_path() / ("pdfrender-run-" + std::to_string(getpid()));
    std::vector<std::string> args{PLENZO_PDFRENDER};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int out = launch.standardOutput.empty()
                        ? -1
                        : open(launch.standardOutput.c_str(), O_WRONLY | O_CLOEXEC);
    if (log < 0 || (!launch.standardOutput.empty() && out < 0)) {
        result.output = "cannot open the child's output files";
        return result;
    }
    // Only async-signal-safe calls between fork and exec: the test process
    // may run other threads.
    const pid_t pid = fork();
    if (pid == 0) {
        if (launch.fileSizeLimit >= 0) {
            const rlimit limit{static_cast<rlim_t>(launch.fileSizeLimit),
                               static_cast<rlim_t>(launch.fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
            signal(SIGXFSZ, SIG_IGN);
        }
        dup2(log, STDERR_FILENO);
        dup2(out >= 0 ? out : log, STDOUT_FILENO);
        execve(argv[0], argv.data(), environ);
        _exit(127);
    }
    close(log);
    if (out >= 0) {
        close(out);
    }
    if (pid < 0) {
        result.output = "fork failed";
        return result;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    result.exited = WIFEXITED(status);
    result.exitCode = result.exited ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    result.output = readBytes(logPath);
    std::filesystem::remove(logPath);
    return result;
}

std::string scratchFolder(const std::string& name) {
    const char* base = std::getenv("PLENZO_TEST_OUTPUT");
    const std::filesystem::path folder = std::filesystem::path(base != nullptr ? base : "/tmp") /
                                         "pdfrender" / (name + "-" + std::to_string(getpid()));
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
