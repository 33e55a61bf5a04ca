#pragma once
// A private CUPS scheduler for the printing tests: cupsd on a Unix socket in a
// temporary folder, with its own configuration, spool and logs, and nothing of
// the machine's CUPS set-up (no systemd, no TCP port). Started once per test
// process on first use, stopped at exit; every test that needs a spooler uses
// it. Ready when a connection to its socket succeeds. The environment is
// pointed at it (CUPS_SERVER, and HOME so that no ~/.cups/lpoptions is read).
//
// Queues, all with the project's test PPD (A4 and Letter with margins, input
// slots "Tray 1", "Tray 2", "Manual Feed", duplex, 300/600 dpi):
//   PrinterQueue   — accepts jobs; its pstops output goes to outputOf(PrinterQueue)
//   RejectingQueue — refuses jobs

#include <string>
#include <vector>

namespace TestSupport {

struct SpooledJob {
    int id = 0;
    std::string name;
    std::string state; // "completed", "aborted", ...
};

class CupsTestServer {
public:
    static constexpr const char* PrinterQueue = "plenzo_test";
    static constexpr const char* RejectingQueue = "plenzo_rejecting";

    // The running server, or null (with why() saying why) when cupsd is not
    // installed or did not start.
    static CupsTestServer* instance();
    static const std::string& why();
    static bool cupsdInstalled();

    // The file the queue's device writes; each job replaces it.
    std::string outputOf(const std::string& queue) const;
    // Waits (at most timeoutSeconds, generous for a busy machine) until the
    // job has left the queue's pending and processing states: its final
    // state ("completed", ...), or, when cupsd exits or the time is up, a
    // text saying so with cupsd's logs.
    std::string waitForJob(int id, double timeoutSeconds = 120.0) const;
    // Every job the scheduler knows, oldest first.
    std::vector<SpooledJob> jobs() const;
    // The scheduler's page log: one line per printed page and copy.
    std::string pageLog() const;
    // A fresh folder under the server's, for a test's own files.
    std::string scratchFolder(const std::string& name) const;

    ~CupsTestServer();

private:
    CupsTestServer() = default;
    bool start(std::string& error);
    bool waitUntilReady(const std::string& socket, std::string& error);
    // cupsd's own output and its error log, for a failure message.
    std::string logs() const;
    bool addQueue(const char* name, const std::string& deviceUri, bool accepting,
                  std::string& error);

    std::string root_;
    int pid_ = 0;
};

// For a fixture's SetUp: the running server; or null, with the test marked
// skipped when cupsd is not installed, failed (with cupsd's logs) when it is
// installed and did not start.
CupsTestServer* cupsTestServerForTest();

std::string readFile(const std::string& path);

} // namespace TestSupport
