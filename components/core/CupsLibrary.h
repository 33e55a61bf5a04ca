#pragma once
// The functions of libcups that the printer list needs, resolved at run time.
// Linking libcups would map it (and gnutls, Kerberos, Avahi, ... behind it)
// into every process of the runtime, about 5 MB of resident memory, although
// most never ask for a printer. The headers of libcups2-dev give the types.

#include "SharedLibrary.h"

#include <cups/cups.h>

#include <memory>
#include <string>

namespace Core::Detail {

class CupsLibrary {
public:
    // The client library of the Debian package libcups2.
    static constexpr const char* SoName = "libcups.so.2";

    // The process-wide copy, loaded by the first call of any thread and kept to
    // the end of the process (never destroyed, so that threads still running at
    // exit may use it); nullptr when libcups cannot be loaded, with the
    // reason in loadError() (logged once as a warning).
    static const CupsLibrary* shared();
    static const std::string& loadError();

    // A copy of its own from `soname`; empty, with the reason in error, when
    // the library or one of the functions below is missing.
    static std::unique_ptr<CupsLibrary> load(const char* soname, std::string& error);

    CupsLibrary(const CupsLibrary&) = delete;
    CupsLibrary& operator=(const CupsLibrary&) = delete;

    // Valid as long as the object: all set once load() has succeeded.
    decltype(&::cupsSetServer) cupsSetServer = nullptr;
    decltype(&::cupsServer) cupsServer = nullptr;
    decltype(&::cupsEncryption) cupsEncryption = nullptr;
    decltype(&::ippPort) ippPort = nullptr;
    decltype(&::httpConnect2) httpConnect2 = nullptr;
    decltype(&::httpSetTimeout) httpSetTimeout = nullptr;
    decltype(&::httpClose) httpClose = nullptr;
    decltype(&::cupsGetDests2) cupsGetDests2 = nullptr;
    decltype(&::cupsFreeDests) cupsFreeDests = nullptr;

private:
    explicit CupsLibrary(const char* soname) : library_(soname) {}
    bool resolve();

    SharedLibrary library_;
};

} // namespace Core::Detail
