#include "loaders/CupsLibrary.h"

#include <dlfcn.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace Plenzo::Loaders {
namespace {

struct SharedCopy {
    std::unique_ptr<CupsLibrary> library;
    std::string error;
};

const SharedCopy& sharedCopy() {
    // A function-local static: the first caller loads, concurrent callers
    // wait for it, later ones find the result (or the failure) as it was.
    // Never destroyed: a thread that outlives main (a detached query of the
    // printer list) may still be calling libcups while static objects go at
    // exit. It stays reachable through this reference, so it is no leak.
    static const SharedCopy& copy = *new SharedCopy([] {
        SharedCopy result;
        result.library = CupsLibrary::load(CupsLibrary::kSoName, result.error);
        return result;
    }());
    return copy;
}

// Looks `name` up in `handle` into `slot`; false, with the loader's message in
// error, when the library does not define it.
template <typename Function>
bool bind(void* handle, Function& slot, const char* name, std::string& error) {
    dlerror(); // a null symbol is told from a missing one by dlerror alone
    void* address = dlsym(handle, name);
    if (const char* message = dlerror()) {
        error = message;
        return false;
    }
    if (address == nullptr) {
        error = std::string(name) + ": resolves to a null address";
        return false;
    }
    slot = reinterpret_cast<Function>(address);
    return true;
}

} // namespace

void CupsLibrary::Close::operator()(void* handle) const noexcept {
    dlclose(handle);
}

CupsLibrary::~CupsLibrary() = default;

const CupsLibrary* CupsLibrary::shared() {
    return sharedCopy().library.get();
}

const std::string& CupsLibrary::loadError() {
    return sharedCopy().error;
}

std::unique_ptr<CupsLibrary> CupsLibrary::load(const char* soname, std::string& error) {
    std::unique_ptr<CupsLibrary> library(new CupsLibrary());
    if (!library->resolve(soname, error)) {
        return nullptr;
    }
    error.clear();
    return library;
}

bool CupsLibrary::resolve(const char* soname, std::string& error) {
    // RTLD_LOCAL: the symbols serve only the pointers taken here. RTLD_NODELETE:
    // libcups stays mapped after dlclose, since handlers it registers with
    // other libraries (thread-exit, atexit) may still run its code.
    handle_.reset(dlopen(soname, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE));
    if (!handle_) {
        const char* message = dlerror();
        error = message != nullptr ? message : std::string(soname) + ": cannot be loaded";
        return false;
    }
    void* h = handle_.get();
    std::string& e = error;
    return bind(h, cupsSetServer, "cupsSetServer", e) && bind(h, cupsServer, "cupsServer", e) &&
           bind(h, cupsEncryption, "cupsEncryption", e) && bind(h, cupsUser, "cupsUser", e) &&
           bind(h, cupsLastError, "cupsLastError", e) && bind(h, ippPort, "ippPort", e) &&
           bind(h, httpConnect2, "httpConnect2", e) &&
           bind(h, httpSetTimeout, "httpSetTimeout", e) && bind(h, httpClose, "httpClose", e) &&
           bind(h, httpAssembleURIf, "httpAssembleURIf", e) &&
           bind(h, cupsGetDests2, "cupsGetDests2", e) &&
           bind(h, cupsGetNamedDest, "cupsGetNamedDest", e) &&
           bind(h, cupsFreeDests, "cupsFreeDests", e) &&
           bind(h, cupsGetOption, "cupsGetOption", e) &&
           bind(h, cupsCopyDestInfo, "cupsCopyDestInfo", e) &&
           bind(h, cupsFreeDestInfo, "cupsFreeDestInfo", e) &&
           bind(h, cupsFindDestDefault, "cupsFindDestDefault", e) &&
           bind(h, cupsCheckDestSupported, "cupsCheckDestSupported", e) &&
           bind(h, cupsGetDestMediaCount, "cupsGetDestMediaCount", e) &&
           bind(h, cupsGetDestMediaByIndex, "cupsGetDestMediaByIndex", e) &&
           bind(h, ippGetString, "ippGetString", e) &&
           bind(h, ippGetResolution, "ippGetResolution", e) &&
           bind(h, cupsGetPPD2, "cupsGetPPD2", e) && bind(h, ppdOpenFile, "ppdOpenFile", e) &&
           bind(h, ppdClose, "ppdClose", e) && bind(h, ppdFindOption, "ppdFindOption", e) &&
           bind(h, ppdFindChoice, "ppdFindChoice", e) && bind(h, ppdFindAttr, "ppdFindAttr", e) &&
           bind(h, cupsCreateJob, "cupsCreateJob", e) &&
           bind(h, cupsStartDocument, "cupsStartDocument", e) &&
           bind(h, cupsWriteRequestData, "cupsWriteRequestData", e) &&
           bind(h, cupsFinishDocument, "cupsFinishDocument", e) &&
           bind(h, cupsCancelJob2, "cupsCancelJob2", e) &&
           bind(h, ippNewRequest, "ippNewRequest", e) && bind(h, ippAddString, "ippAddString", e) &&
           bind(h, ippAddInteger, "ippAddInteger", e) &&
           bind(h, cupsDoRequest, "cupsDoRequest", e) && bind(h, ippDelete, "ippDelete", e);
}

} // namespace Plenzo::Loaders

#pragma GCC diagnostic pop
