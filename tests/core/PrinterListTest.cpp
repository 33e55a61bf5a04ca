#include "Core/OSInfo.h"
#include "support/CupsTestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Points libcups at a server for the life of the scope, then back at the one
// named before (the private scheduler's, once it runs).
class ScopedCupsServer {
public:
    explicit ScopedCupsServer(const std::string& server) {
        const char* before = std::getenv("CUPS_SERVER");
        if (before != nullptr) {
            previous = before;
        }
        setenv("CUPS_SERVER", server.c_str(), 1);
    }
    ScopedCupsServer(const ScopedCupsServer&) = delete;
    ScopedCupsServer& operator=(const ScopedCupsServer&) = delete;
    ~ScopedCupsServer() {
        if (previous) {
            setenv("CUPS_SERVER", previous->c_str(), 1);
        } else {
            unsetenv("CUPS_SERVER");
        }
    }

private:
    std::optional<std::string> previous;
};

std::vector<std::string> printerNames() {
    std::vector<std::string> names;
    for (const auto& name : Core::OSInfo::getSystemPrintersList()) {
        names.push_back(name.toUtf8());
    }
    return names;
}

// Both calls return, with no names: the connection and the reply waits are
// bounded (a call that hung would run into the test's time-out).
TEST(PrinterListTest, UnreachableSpoolerGivesAnEmptyList) {
    const ScopedCupsServer server("/nonexistent-dir/cups.sock");
    EXPECT_TRUE(printerNames().empty());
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

TEST(PrinterListTest, ASpoolerThatNeverAnswersGivesAnEmptyList) {
    SilentServer silent;
    ASSERT_NE(silent.port, 0);
    const ScopedCupsServer server("127.0.0.1:" + std::to_string(silent.port));
    EXPECT_TRUE(printerNames().empty());
}

// The private scheduler that every printing test uses: the names of its
// queues, as the spooler lists them.
TEST(PrinterListTest, NamesTheQueuesOfTheScheduler) {
    const TestSupport::CupsTestServer* scheduler = TestSupport::cupsTestServerForTest();
    if (scheduler == nullptr) {
        return;
    }
    auto names = printerNames();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{TestSupport::CupsTestServer::RejectingQueue,
                                               TestSupport::CupsTestServer::PrinterQueue}));
}

} // namespace
