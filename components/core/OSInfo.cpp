#include "Core/OSInfo.h"

#include <cups/cups.h>

#include <memory>

namespace Core {
namespace {

// Frees a destination list however the function that made it is left.
struct DestinationList {
    int count = 0;
    cups_dest_t* dests = nullptr;
    DestinationList() = default;
    DestinationList(const DestinationList&) = delete;
    DestinationList& operator=(const DestinationList&) = delete;
    ~DestinationList() { cupsFreeDests(count, dests); }
};

} // namespace

Vector<String> OSInfo::getSystemPrintersList() {
    // The print spooler here is CUPS: its destinations are the queues. The
    // server is the one the environment names (CUPS_SERVER, client.conf);
    // when it cannot be reached the list is simply empty.
    DestinationList list;
    list.count = cupsGetDests2(CUPS_HTTP_DEFAULT, &list.dests);
    Vector<String> names;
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
