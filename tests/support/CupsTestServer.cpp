/*
 * Sets up a temporary folder with a configuration, forks cupsd on it, waits for its socket to
 * accept connections and adds two queues over IPP. The instance is built on the first call of
 * instance() and its result, success or failure, holds for the rest of the process. The reason for
 * a failure goes into one shared string, which why() returns and the destructor consults before it
 * deletes the folder. Queries open a connection of their own to the socket, while the page log and
 * cupsd's logs are read straight from the folder.
 */
#include "CupsTestServer.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <memory>
#include <sstream>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace TestSupport {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Generous: cupsd starts in well under a second on an idle machine.
constexpr int kReadySeconds = 60;
constexpr auto kLongestPause = std::chrono::milliseconds(100);

std::string describeStatus(int status) {
    if (WIFEXITED(status)) {
        return "exit status " + std::to_string(WEXITSTATUS(status));
    }
    return WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status)) : "stopped";
}

const char* const kCupsdCandidates[] = {"/usr/sbin/cupsd", "/usr/local/sbin/cupsd"};

struct HttpClose {
    void operator()(http_t* http) const noexcept { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpClose>;

// A host name that starts with a slash makes libcups use a Unix socket, for which the port has no
// meaning. The connection is blocking, with 2000 ms to establish it; failure gives an empty
// pointer.
Connection connectTo(const std::string& socket) {
    return Connection(httpConnect2(socket.c_str(), ippPort(), nullptr, AF_UNSPEC,
                                   HTTP_ENCRYPTION_NEVER, 1, 2000, nullptr));
}

void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

std::string groupName() {
    const group* g = getgrgid(getgid());
    return g != nullptr ? g->gr_name : "root";
}

// First called while the server in instance() is still being constructed, so this string is
// complete earlier and destroyed later: the server's destructor can still read it at exit.
std::string& failure() {
    static std::string text;
    return text;
}

} // namespace

// A file that cannot be opened gives an empty string, so logs() works even before cupsd has
// written anything.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

CupsTestServer* CupsTestServer::instance() {
    static std::unique_ptr<CupsTestServer> server = [] {
        std::unique_ptr<CupsTestServer> s(new CupsTestServer());
        // On failure the reset runs the destructor, which stops a cupsd that was already forked.
        // Later calls return null without another attempt.
        if (!s->start(failure())) {
            s.reset();
        }
        return s;
    }();
    return server.get();
}

const std::string& CupsTestServer::why() {
    return failure();
}

bool CupsTestServer::cupsdInstalled() {
    return std::any_of(std::begin(kCupsdCandidates), std::end(kCupsdCandidates),
                       [](const char* path) { return access(path, X_OK) == 0; });
}

CupsTestServer* cupsTestServerForTest() {
    CupsTestServer* server = CupsTestServer::instance();
    if (server == nullptr) {
        // GTEST_SKIP and FAIL return from the enclosing function and need it to be void, hence the
        // lambda. They do not end the caller, which must check for null itself.
        [] {
            if (!CupsTestServer::cupsdInstalled()) {
                GTEST_SKIP() << "no private CUPS scheduler: " << CupsTestServer::why();
            }
            FAIL() << "the private CUPS scheduler did not start: " << CupsTestServer::why();
        }();
    }
    return server;
}

bool CupsTestServer::start(std::string& error) {
    const char* cupsd = nullptr;
    // The loop does not stop at a match, so with both paths executable the later one, under
    // /usr/local, is used.
    for (const char* candidate : kCupsdCandidates) {
        if (access(candidate, X_OK) == 0) {
            cupsd = candidate;
        }
    }
    if (cupsd == nullptr) {
        error = "cupsd is not installed (Debian package cups-daemon)";
        return false;
    }
    // A short path: the socket's must stay under about 107 bytes.
    char pattern[] = "/tmp/plenzo-cups-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        error = "no temporary folder";
        return false;
    }
    root_ = pattern;
    // The filters run as another user and must reach the spool files.
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    const fs::path r(root_);
    for (const char* sub : {"etc/ssl", "spool/tmp", "cache", "state", "log", "out", "home"}) {
        fs::create_directories(r / sub);
    }
    // Every path points below root_, so removing that folder removes all of the scheduler's files.
    // FileDevice must be on for the file: device URIs of the queues to be accepted.
    writeFile(r / "etc/cups-files.conf",
              "ServerRoot " + root_ + "/etc\nRequestRoot " + root_ + "/spool\nTempDir " + root_ +
                  "/spool/tmp\nCacheDir " + root_ + "/cache\nStateDir " + root_ +
                  "/state\nServerKeychain " + root_ + "/etc/ssl\nErrorLog " + root_ +
                  "/log/error_log\nAccessLog " + root_ + "/log/access_log\nPageLog " + root_ +
                  "/log/page_log\nPrintcap " + root_ + "/printcap\nSystemGroup " + groupName() +
                  "\nFileDevice Yes\n");
    // No authentication for anything: the server is the test's alone.
    writeFile(r / "etc/cupsd.conf", "LogLevel info\nMaxLogSize 0\nListen " + root_ +
                                        "/cups.sock\nBrowsing No\nErrorPolicy abort-job\n"
                                        "DefaultPolicy test\n<Policy test>\n"
                                        "  JobPrivateAccess all\n  JobPrivateValues none\n"
                                        "  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                        "</Policy>\n");
    const std::string socket = root_ + "/cups.sock";
    setenv("CUPS_SERVER", socket.c_str(), 1);
    setenv("CUPS_SERVERROOT", (root_ + "/etc").c_str(), 1);
    setenv("HOME", (root_ + "/home").c_str(), 1);
    // Drops any server name libcups has already cached, so that the next use takes CUPS_SERVER; it
    // has to follow the setenv calls.
    cupsSetServer(nullptr);

    const std::string log = root_ + "/log/cupsd.out";
    const std::string conf = root_ + "/etc/cupsd.conf";
    const std::string files = root_ + "/etc/cups-files.conf";
    // With -f cupsd stays in the foreground, so the forked pid remains the scheduler's own and can
    // be waited for and signalled.
    const char* argv[] = {cupsd, "-f", "-c", conf.c_str(), "-s", files.c_str(), nullptr};
    const pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls until exec. The scheduler goes with this
        // process however it ends, a crash of a test included.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        execve(cupsd, const_cast<char* const*>(argv), environ);
        _exit(127);
    }
    if (pid < 0) {
        error = "cupsd could not be started";
        return false;
    }
    // Stored before the wait, so that the destructor stops the process if a later step fails.
    pid_ = pid;

    if (!waitUntilReady(socket, error)) {
        return false;
    }
    return addQueue(PrinterQueue, "file:" + outputOf(PrinterQueue), true, error) &&
           addQueue(RejectingQueue, "file:/dev/null", false, error);
}

// cupsd makes its socket file at bind, before it listens: it is ready when a
// connection succeeds. A busy machine may take long to get there; a scheduler
// that exits on the way says why in its logs.
bool CupsTestServer::waitUntilReady(const std::string& socket, std::string& error) {
    const auto deadline = Clock::now() + std::chrono::seconds(kReadySeconds);
    for (auto pause = std::chrono::milliseconds(5);; pause = std::min(pause * 2, kLongestPause)) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // Already reaped: clearing the pid keeps the destructor from signalling a number the
            // system may have given to another process.
            pid_ = 0;
            error = "cupsd exited at start (" + describeStatus(status) + ")" + logs();
            return false;
        }
        if (connectTo(socket)) {
            return true;
        }
        // Checked after the connection attempt, so at least one attempt is made however late the
        // thread runs. The pauses go 5, 10, 20, 40, 80, then 100 ms.
        if (Clock::now() >= deadline) {
            error = "cupsd did not accept a connection on " + socket + " within " +
                    std::to_string(kReadySeconds) + " s" + logs();
            return false;
        }
        std::this_thread::sleep_for(pause);
    }
}

std::string CupsTestServer::logs() const {
    return "\n--- cupsd output:\n" + readFile(root_ + "/log/cupsd.out") +
           "\n--- cupsd error_log:\n" + readFile(root_ + "/log/error_log");
}

bool CupsTestServer::addQueue(const char* name, const std::string& deviceUri, bool accepting,
                              std::string& error) {
    const Connection http = connectTo(root_ + "/cups.sock");
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                     "/printers/%s", name);
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr, deviceUri.c_str());
    ippAddBoolean(request, IPP_TAG_PRINTER, "printer-is-accepting-jobs", accepting ? 1 : 0);
    // A new queue starts out stopped unless its state is set to idle, and its jobs would then stay
    // pending.
    ippAddInteger(request, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
    // cupsDoFileRequest frees the request itself; only the response is left to delete, as the
    // outcome is read from cupsLastError.
    ippDelete(cupsDoFileRequest(http.get(), request, "/admin/", PLENZO_TEST_PPD));
    // The success codes run from 0 to this one, so a request with ignored or conflicting
    // attributes still counts as done.
    if (cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
        error = std::string("adding queue ") + name + " failed: " + cupsLastErrorString() + logs();
        return false;
    }
    return true;
}

// Asks cupsd to end with SIGTERM, allows it 3 seconds, then kills it.
CupsTestServer::~CupsTestServer() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        const auto deadline = Clock::now() + std::chrono::seconds(3);
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0 && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Returns 0 only if the child is still running; if the loop has reaped it, the call fails
        // and no kill is sent.
        if (waitpid(pid_, &status, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
    }
    // A scheduler that failed keeps its folder and logs for a look.
    if (!root_.empty() && std::getenv("PLENZO_KEEP_CUPS") == nullptr && failure().empty()) {
        // The error_code overload reports a file that cannot be removed without throwing out of
        // the destructor.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
}

std::string CupsTestServer::outputOf(const std::string& queue) const {
    return root_ + "/out/" + queue + ".out";
}

std::string CupsTestServer::scratchFolder(const std::string& name) const {
    const fs::path folder = fs::path(root_) / "scratch" / name;
    fs::create_directories(folder);
    return folder.string();
}

std::vector<SpooledJob> CupsTestServer::jobs() const {
    std::vector<SpooledJob> list;
    const Connection http = connectTo(root_ + "/cups.sock");
    cups_job_t* jobs = nullptr;
    // No user name and 0 for "my jobs" ask for the jobs of all users, finished ones included.
    const int count = cupsGetJobs2(http.get(), &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < count; ++i) {
        // Copies the strings, which cupsFreeJobs releases below; state 9, for example, becomes
        // "completed".
        list.push_back({jobs[i].id, jobs[i].title != nullptr ? jobs[i].title : "",
                        ippEnumString("job-state", jobs[i].state)});
    }
    cupsFreeJobs(count, jobs);
    // The scheduler numbers jobs upwards, so order by id is order of submission.
    std::sort(list.begin(), list.end(),
              [](const SpooledJob& a, const SpooledJob& b) { return a.id < b.id; });
    return list;
}

std::string CupsTestServer::waitForJob(int id, double timeoutSeconds) const {
    const auto deadline =
        Clock::now() + std::chrono::milliseconds(static_cast<long>(timeoutSeconds * 1000.0));
    while (Clock::now() < deadline) {
        for (const SpooledJob& job : jobs()) {
            // Any other state counts as final, and a job not in the list yet is waited for like a
            // pending one.
            if (job.id == id && job.state != "pending" && job.state != "processing" &&
                job.state != "pending-held") {
                return job.state;
            }
        }
        // Seen without reaping it: the destructor still waits for it.
        siginfo_t info{};
        // With WNOHANG, waitid also returns 0 when the child is still running; si_pid then stays 0
        // from the initialisation, so it must be compared too.
        if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == pid_) {
            return "(cupsd exited while job " + std::to_string(id) + " was pending)" + logs();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // This text starts with a parenthesis, as the one above does, so it cannot equal a state name,
    // and a test comparing with "completed" fails showing the logs.
    return "(job " + std::to_string(id) + " had no final state after " +
           std::to_string(timeoutSeconds) + " s)" + logs();
}

std::string CupsTestServer::pageLog() const {
    return readFile(root_ + "/log/page_log");
}

} // namespace TestSupport
