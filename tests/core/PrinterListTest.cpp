#include "TestFiles.h"

#include "Core/OSInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Points libcups at a server for the life of the scope.
class ScopedCupsServer {
public:
    explicit ScopedCupsServer(const std::string& server) {
        setenv("CUPS_SERVER", server.c_str(), 1);
    }
    ScopedCupsServer(const ScopedCupsServer&) = delete;
    ScopedCupsServer& operator=(const ScopedCupsServer&) = delete;
    ~ScopedCupsServer() { unsetenv("CUPS_SERVER"); }
};

std::vector<std::string> printerNames() {
    std::vector<std::string> names;
    for (const auto& name : Core::OSInfo::getSystemPrintersList()) {
        names.push_back(name.toUtf8());
    }
    return names;
}

TEST(PrinterListTest, UnreachableSpoolerGivesAnEmptyListQuickly) {
    const ScopedCupsServer server("/nonexistent-dir/cups.sock");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(printerNames().empty());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// A listening socket on the loopback interface that never accepts: the
// connection succeeds (the kernel's backlog), the request is never answered.
class SilentServer {
public:
    SilentServer() {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0; // any free port
        socklen_t size = sizeof address;
        auto* generic = reinterpret_cast<sockaddr*>(&address);
        if (fd >= 0 && bind(fd, generic, size) == 0 && listen(fd, 4) == 0 &&
            getsockname(fd, generic, &size) == 0) {
            port = ntohs(address.sin_port);
        }
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    ~SilentServer() {
        if (fd >= 0) {
            close(fd);
        }
    }
    int port = 0;

private:
    int fd = -1;
};

TEST(PrinterListTest, ASpoolerThatNeverAnswersDoesNotHoldTheCallerLong) {
    SilentServer silent;
    ASSERT_NE(silent.port, 0);
    const ScopedCupsServer server("127.0.0.1:" + std::to_string(silent.port));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(printerNames().empty());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
}

// A private CUPS scheduler on a socket in a scratch folder, with two queues
// written straight into its printers.conf. Runs only where cupsd is
// installed (Debian's cups-daemon).
class PrivateScheduler {
public:
    static constexpr const char* Program = "/usr/sbin/cupsd";

    explicit PrivateScheduler(const CoreTest::ScratchDirectory& scratch)
        : socketPath(scratch.file("cups.sock")) {
        const std::string root = scratch.file("root");
        for (const char* dir : {"root", "spool", "state", "cache", "tmp", "log"}) {
            std::filesystem::create_directories(scratch.file(dir));
        }
        std::ofstream(scratch.file("cupsd.conf")) << "Listen " << socketPath << "\n"
                                                  << "LogLevel warn\nBrowsing No\n";
        std::ofstream(scratch.file("cups-files.conf"))
            << "ServerRoot " << root << "\nRequestRoot " << scratch.file("spool") << "\nStateDir "
            << scratch.file("state") << "\nCacheDir " << scratch.file("cache") << "\nTempDir "
            << scratch.file("tmp") << "\nErrorLog " << scratch.file("log/error") << "\nAccessLog "
            << scratch.file("log/access") << "\nPageLog " << scratch.file("log/page")
            << "\nFileDevice Yes\n";
        std::ofstream(root + "/printers.conf")
            << "<DefaultPrinter Office_Laser>\nDeviceURI file:///dev/null\nState Idle\n"
               "Accepting Yes\n</DefaultPrinter>\n"
               "<Printer Plotter-2>\nDeviceURI file:///dev/null\nState Idle\nAccepting Yes\n"
               "</Printer>\n";
        const std::string config = scratch.file("cupsd.conf");
        const std::string files = scratch.file("cups-files.conf");
        pid = fork();
        if (pid == 0) {
            execl(Program, Program, "-f", "-c", config.c_str(), "-s", files.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    PrivateScheduler(const PrivateScheduler&) = delete;
    PrivateScheduler& operator=(const PrivateScheduler&) = delete;
    ~PrivateScheduler() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }

    bool waitUntilListening() const {
        for (int i = 0; i < 100; ++i) {
            if (std::filesystem::exists(socketPath)) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    const std::string socketPath;

private:
    pid_t pid = -1;
};

TEST(PrinterListTest, NamesTheQueuesOfTheScheduler) {
    if (access(PrivateScheduler::Program, X_OK) != 0) {
        GTEST_SKIP() << "cupsd is not installed";
    }
    const CoreTest::ScratchDirectory scratch("core-cups");
    const PrivateScheduler scheduler(scratch);
    ASSERT_TRUE(scheduler.waitUntilListening());
    const ScopedCupsServer server(scheduler.socketPath);
    auto names = printerNames();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Office_Laser", "Plotter-2"}));
}

} // namespace
