#pragma once
// The functions of libcups that the platform's printing and the Core
// runtime's printer list use, resolved at run time: the one loader of both.
// Linking libcups would map it (and gnutls, Kerberos, Avahi, ... behind it)
// into every process, about 5 MB of resident memory, although most only draw
// and save images. It is loaded when a printer is first asked for; the
// headers of libcups2-dev give the types. Each shared library that builds
// this in (hidden) holds a copy object of its own; libcups itself is mapped
// once per process.

#include <cups/cups.h>
#include <cups/ppd.h>

#include <memory>
#include <string>

#pragma GCC diagnostic push
// CUPS 2.4 marks its PPD functions deprecated; the platform's PPD reader
// (PpdReader.cpp) says why they are used.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace Plenzo::Loaders {

class CupsLibrary {
public:
    // The client library of the Debian package libcups2.
    static constexpr const char* kSoName = "libcups.so.2";

    // The process-wide copy, loaded by the first call of any thread and kept to
    // the end of the process (never destroyed, so that threads still running at
    // exit may use it); nullptr when libcups cannot be loaded, with the
    // loader's reason in loadError().
    static const CupsLibrary* shared();
    static const std::string& loadError();

    // A copy of its own from `soname`; empty, with the reason in error, when
    // the library or one of the functions below is missing.
    static std::unique_ptr<CupsLibrary> load(const char* soname, std::string& error);

    CupsLibrary(const CupsLibrary&) = delete;
    CupsLibrary& operator=(const CupsLibrary&) = delete;
    ~CupsLibrary();

    // All set, and valid as long as the object, once load() has succeeded.
    // Scheduler and connection
    decltype(&::cupsSetServer) cupsSetServer = nullptr;
    decltype(&::cupsServer) cupsServer = nullptr;
    decltype(&::cupsEncryption) cupsEncryption = nullptr;
    decltype(&::cupsUser) cupsUser = nullptr;
    decltype(&::cupsLastError) cupsLastError = nullptr;
    decltype(&::ippPort) ippPort = nullptr;
    decltype(&::httpConnect2) httpConnect2 = nullptr;
    decltype(&::httpSetTimeout) httpSetTimeout = nullptr;
    decltype(&::httpClose) httpClose = nullptr;
    decltype(&::httpAssembleURIf) httpAssembleURIf = nullptr;
    // Destinations and what they support
    decltype(&::cupsGetDests2) cupsGetDests2 = nullptr;
    decltype(&::cupsGetNamedDest) cupsGetNamedDest = nullptr;
    decltype(&::cupsFreeDests) cupsFreeDests = nullptr;
    decltype(&::cupsGetOption) cupsGetOption = nullptr;
    decltype(&::cupsCopyDestInfo) cupsCopyDestInfo = nullptr;
    decltype(&::cupsFreeDestInfo) cupsFreeDestInfo = nullptr;
    decltype(&::cupsFindDestDefault) cupsFindDestDefault = nullptr;
    decltype(&::cupsCheckDestSupported) cupsCheckDestSupported = nullptr;
    decltype(&::cupsGetDestMediaCount) cupsGetDestMediaCount = nullptr;
    decltype(&::cupsGetDestMediaByIndex) cupsGetDestMediaByIndex = nullptr;
    decltype(&::ippGetString) ippGetString = nullptr;
    decltype(&::ippGetResolution) ippGetResolution = nullptr;
    // PPD files
    decltype(&::cupsGetPPD2) cupsGetPPD2 = nullptr;
    decltype(&::ppdOpenFile) ppdOpenFile = nullptr;
    decltype(&::ppdClose) ppdClose = nullptr;
    decltype(&::ppdFindOption) ppdFindOption = nullptr;
    decltype(&::ppdFindChoice) ppdFindChoice = nullptr;
    decltype(&::ppdFindAttr) ppdFindAttr = nullptr;
    // Jobs
    decltype(&::cupsCreateJob) cupsCreateJob = nullptr;
    decltype(&::cupsStartDocument) cupsStartDocument = nullptr;
    decltype(&::cupsWriteRequestData) cupsWriteRequestData = nullptr;
    decltype(&::cupsFinishDocument) cupsFinishDocument = nullptr;
    decltype(&::cupsCancelJob2) cupsCancelJob2 = nullptr;
    decltype(&::ippNewRequest) ippNewRequest = nullptr;
    decltype(&::ippAddString) ippAddString = nullptr;
    decltype(&::ippAddInteger) ippAddInteger = nullptr;
    decltype(&::cupsDoRequest) cupsDoRequest = nullptr;
    decltype(&::ippDelete) ippDelete = nullptr;

private:
    CupsLibrary() = default;
    bool resolve(const char* soname, std::string& error);

    // The dlopen handle, closed with the object.
    struct Close {
        void operator()(void* handle) const noexcept;
    };
    std::unique_ptr<void, Close> handle_;
};

} // namespace Plenzo::Loaders

#pragma GCC diagnostic pop
