#include "Core/OSInfo.h"

#include "Core/Log.h"
#include "loaders/CupsLibrary.h"

#include <chrono>
#include <memory>
#include <sys/socket.h>

namespace Core {
namespace {

// How long the whole query may take: connecting, and every request libcups
// makes for the list. A spooler that has not answered by then gives an empty
// (or partial) list: the list is informational and must never hold up its
// caller for long. Waits are checked against the deadline every tick.
constexpr auto QueryBudget = std::chrono::seconds(3);
constexpr double WaitTickSeconds = 0.25;

using Plenzo::Loaders::CupsLibrary;

struct HttpClose {
    const CupsLibrary* cups;
    void operator()(http_t* http) const noexcept { cups->httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpClose>;

// Frees a destination list however the function that made it is left.
struct DestinationList {
    explicit DestinationList(const CupsLibrary& library) : cups(library) {}
    DestinationList(const DestinationList&) = delete;
    DestinationList& operator=(const DestinationList&) = delete;
    ~DestinationList() { cups.cupsFreeDests(count, dests); }

    const CupsLibrary& cups;
    int count = 0;
    cups_dest_t* dests = nullptr;
};

using Deadline = std::chrono::steady_clock::time_point;

// Called by libcups after each tick without data: 1 waits on, 0 gives up.
int keepWaiting(http_t*, void* deadline) {
    return std::chrono::steady_clock::now() < *static_cast<const Deadline*>(deadline) ? 1 : 0;
}

} // namespace

Vector<String> OSInfo::getSystemPrintersList() {
    // The print spooler here is CUPS: its destinations are the queues. The
    // server is the one the environment names (CUPS_SERVER, client.conf,
    // else the local scheduler's socket). The connection is made here rather
    // than left to libcups so that both connecting and waiting for the reply
    // are bounded.
    Vector<String> names;
    // Without libcups there is no spooler to ask (the load logs why, once).
    const CupsLibrary* cups = CupsLibrary::shared();
    if (cups == nullptr) {
        static const bool warned = [] {
            Log::warning(String("Printers cannot be listed: ") +
                         String(CupsLibrary::loadError().c_str()));
            return true;
        }();
        static_cast<void>(warned);
        return names;
    }
    // libcups caches the server name per thread on first use; forget it so
    // that every query honours the environment as it is now.
    cups->cupsSetServer(nullptr);
    Deadline deadline = std::chrono::steady_clock::now() + QueryBudget;
    const int connectMs = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(QueryBudget).count());
    Connection http(cups->httpConnect2(cups->cupsServer(), cups->ippPort(), nullptr, AF_UNSPEC,
                                       cups->cupsEncryption(), 1, connectMs, nullptr),
                    HttpClose{cups});
    if (!http) {
        return names;
    }
    cups->httpSetTimeout(http.get(), WaitTickSeconds, keepWaiting, &deadline);
    DestinationList list(*cups);
    list.count = cups->cupsGetDests2(http.get(), &list.dests);
    for (int i = 0; i < list.count; ++i) {
        const cups_dest_t& dest = list.dests[i];
        // Instances ("queue/instance") are option sets of one queue, not
        // printers of their own.
        if (dest.instance == nullptr && dest.name != nullptr) {
            names.add(String(dest.name));
        }
    }
    return names;
}

} // namespace Core
