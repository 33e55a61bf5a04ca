#pragma once
// Runs a program as a child process with a bound on its time: a child that
// hangs is killed and reported as such, so that a test fails with a reason
// instead of holding the suite until ctest's own time-out.

#include <string>
#include <vector>

namespace TestSupport {

struct ProcessResult {
    bool started = false;
    bool exited = false; // false: ended by a signal (a crash, or killed at the bound)
    int exitCode = -1;
    int signal = 0;
    bool timedOut = false; // killed after the bound
    std::string output;    // standard error and standard output, merged

    // One line for a failure message: how the run ended.
    std::string describe() const;
};

// A bound for the runs of tests: generous enough for a sanitizer build on a
// busy machine, short of ctest's time-out for the whole test.
constexpr double kChildSeconds = 240.0;

// How the child is started, for the cases that need more than the defaults.
struct ProcessLaunch {
    // A file standard output goes to (as "/dev/full"); empty: merged with
    // standard error into the result's output.
    std::string standardOutput;
    // RLIMIT_FSIZE in bytes for the child, with SIGXFSZ ignored so that a
    // write past it fails with EFBIG as on a full disk; negative: none.
    long long fileSizeLimit = -1;
    double timeoutSeconds = kChildSeconds;
};

// argv[0] is a path, or a name looked up in PATH.
ProcessResult runProcess(const std::vector<std::string>& argv,
                         double timeoutSeconds = kChildSeconds);
ProcessResult runProcess(const std::vector<std::string>& argv, const ProcessLaunch& launch);

} // namespace TestSupport
