/*
 * Forks and execs a program, gathers what it prints in a temporary file, and polls for its end
 * against a deadline. Arguments and files are prepared before the fork, the child sets its limit
 * and redirections and execs, and the parent turns the wait status into a ProcessResult. Because
 * the output goes to a file and not a pipe, the child cannot block on a full pipe while the parent
 * sleeps between polls.
 */
#include "ChildProcess.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace TestSupport {
namespace {

using Clock = std::chrono::steady_clock;

// A temporary file for the child's output, removed with the scope.
class OutputFile {
public:
    OutputFile() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "plenzo-child-XXXXXX").string();
        // mkstemp writes the chosen name over the X's in place, so pattern holds the real path
        // afterwards.
        fd_ = mkstemp(pattern.data());
        if (fd_ >= 0) {
            path_ = pattern;
        }
    }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile() {
        if (fd_ >= 0) {
            close(fd_);
            unlink(path_.c_str());
        }
    }
    int fd() const { return fd_; }
    std::string text() const {
        // Opened afresh by path, so reading starts at byte 0 whatever offset the child's writes
        // left behind fd_.
        std::ifstream in(path_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    int fd_ = -1;
    std::string path_;
};

// The child's status once it has ended, polling up to the deadline; kills it
// at the deadline.
int waitUntil(pid_t pid, Clock::time_point deadline, bool& timedOut) {
    int status = 0;
    // The pauses run 1, 2, 4, 8, 16, 32, then 50 ms: short runs return quickly and long ones cost
    // few wake-ups.
    for (auto pause = std::chrono::milliseconds(1);;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR)) {
            return status;
        }
        if (Clock::now() >= deadline) {
            timedOut = true;
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return status;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

} // namespace

std::string ProcessResult::describe() const {
    if (!started) {
        return "could not be started";
    }
    // Tested before exited: a child that ends between the last poll and the kill has a normal exit
    // status with timedOut set.
    if (timedOut) {
        return "killed after running past its time bound";
    }
    if (!exited) {
        return "ended by signal " + std::to_string(signal);
    }
    return "exited with " + std::to_string(exitCode);
}

ProcessResult runProcess(const std::vector<std::string>& argv, double timeoutSeconds) {
    ProcessLaunch launch;
    launch.timeoutSeconds = timeoutSeconds;
    return runProcess(argv, launch);
}

ProcessResult runProcess(const std::vector<std::string>& argv, const ProcessLaunch& launch) {
    ProcessResult result;
    OutputFile output;
    if (argv.empty() || output.fd() < 0) {
        return result;
    }
    // execvp wants writable, null-terminated arrays; they are built here because allocating after
    // the fork is not async-signal-safe.
    std::vector<std::string> args = argv;
    std::vector<char*> pointers;
    for (std::string& a : args) {
        pointers.push_back(a.data());
    }
    pointers.push_back(nullptr);
    const int out = launch.standardOutput.empty()
                        ? -1
                        : open(launch.standardOutput.c_str(), O_WRONLY | O_CLOEXEC);
    if (!launch.standardOutput.empty() && out < 0) {
        result.output = "cannot open " + launch.standardOutput;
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
        dup2(output.fd(), STDERR_FILENO);
        // Without a separate file both streams share one open file and its offset, so their writes
        // follow each other instead of overwriting.
        dup2(out >= 0 ? out : output.fd(), STDOUT_FILENO);
        execvp(pointers[0], pointers.data());
        // Reached when exec fails, so an unknown program shows as started with exit code 127;
        // _exit skips the parent's atexit handlers and buffered output.
        _exit(127);
    }
    if (out >= 0) {
        close(out);
    }
    if (pid < 0) {
        result.output = "fork failed";
        return result;
    }
    result.started = true;
    const auto bound = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(launch.timeoutSeconds));
    const int status = waitUntil(pid, Clock::now() + bound, result.timedOut);
    result.exited = WIFEXITED(status);
    result.exitCode = result.exited ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    result.output = output.text();
    return result;
}

} // namespace TestSupport
