#pragma once
// A connection to the CUPS scheduler that the environment names (CUPS_SERVER,
// client.conf, else the local socket), made anew for each use so that a
// changed environment is honoured, with bounded connect and reply waits. It
// carries the libcups it was made with: whoever holds a connection can call
// the library.

#include "loaders/CupsLibrary.h"

#include "platform/WinTypes.h"

#include <memory>

namespace Gdiplus::detail::printing {

using Plenzo::Loaders::CupsLibrary;

// Closes a connection with the library that made it.
struct HttpClose {
    const CupsLibrary* cups = nullptr;
    void operator()(http_t* http) const noexcept { cups->httpClose(http); }
};

class CupsConnection {
public:
    CupsConnection() = default; // empty
    CupsConnection(const CupsLibrary& cups, http_t* http) : http_(http, HttpClose{&cups}) {}

    explicit operator bool() const { return http_ != nullptr; }
    http_t* get() const { return http_.get(); }
    // The library of the connection; only for a non-empty one.
    const CupsLibrary& cups() const { return *http_.get_deleter().cups; }

private:
    std::unique_ptr<http_t, HttpClose> http_;
};

// Empty when libcups cannot be loaded (CupsLibrary::loadError() says why) or
// the scheduler cannot be reached.
CupsConnection connectToScheduler();

// The Windows error code that stands for the IPP status of a failed request.
DWORD errorForIppStatus(ipp_status_t status);

} // namespace Gdiplus::detail::printing
