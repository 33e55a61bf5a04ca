#include "CupsLibrary.h"

#include "Core/Log.h"

namespace Core::Detail {
namespace {

template <typename Function> bool bind(SharedLibrary& library, Function& slot, const char* name) {
    slot = library.function<Function>(name);
    return slot != nullptr;
}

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
        result.library = CupsLibrary::load(CupsLibrary::SoName, result.error);
        if (!result.library) {
            Log::warning(String("Printers cannot be listed: ") + String(result.error.c_str()));
        }
        return result;
    }());
    return copy;
}

} // namespace

const CupsLibrary* CupsLibrary::shared() {
    return sharedCopy().library.get();
}

const std::string& CupsLibrary::loadError() {
    return sharedCopy().error;
}

std::unique_ptr<CupsLibrary> CupsLibrary::load(const char* soname, std::string& error) {
    std::unique_ptr<CupsLibrary> library(new CupsLibrary(soname));
    if (!library->resolve()) {
        error = library->library_.error();
        return nullptr;
    }
    error.clear();
    return library;
}

bool CupsLibrary::resolve() {
    SharedLibrary& lib = library_;
    return lib.isLoaded() && bind(lib, cupsSetServer, "cupsSetServer") &&
           bind(lib, cupsServer, "cupsServer") && bind(lib, cupsEncryption, "cupsEncryption") &&
           bind(lib, ippPort, "ippPort") && bind(lib, httpConnect2, "httpConnect2") &&
           bind(lib, httpSetTimeout, "httpSetTimeout") && bind(lib, httpClose, "httpClose") &&
           bind(lib, cupsGetDests2, "cupsGetDests2") && bind(lib, cupsFreeDests, "cupsFreeDests");
}

} // namespace Core::Detail
