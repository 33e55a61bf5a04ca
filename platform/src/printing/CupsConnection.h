#pragma once
// A connection to the CUPS scheduler that the environment names (CUPS_SERVER,
// client.conf, else the local socket), made anew for each use so that a
// changed environment is honoured, with bounded connect and reply waits.

#include "platform/WinTypes.h"

#include <cups/cups.h>

#include <memory>

namespace Gdiplus::detail::printing {

struct HttpClose {
    void operator()(http_t* http) const noexcept { httpClose(http); }
};
using CupsConnection = std::unique_ptr<http_t, HttpClose>;

// Empty when the scheduler cannot be reached.
CupsConnection connectToScheduler();

// The Windows error code that stands for the IPP status of a failed request.
DWORD errorForIppStatus(ipp_status_t status);

} // namespace Gdiplus::detail::printing
