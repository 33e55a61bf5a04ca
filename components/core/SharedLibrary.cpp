#include "SharedLibrary.h"

#include <dlfcn.h>

namespace Core::Detail {

SharedLibrary::SharedLibrary(const char* soname) {
    // RTLD_LOCAL: the library's symbols serve only the pointers taken here,
    // never the lookups of other libraries of the process.
    handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle_ == nullptr) {
        const char* message = dlerror();
        error_ = message != nullptr ? message : std::string(soname) + ": cannot be loaded";
    }
}

SharedLibrary::~SharedLibrary() {
    if (handle_ != nullptr) {
        dlclose(handle_);
    }
}

void* SharedLibrary::address(const char* name) {
    if (handle_ == nullptr) {
        return nullptr;
    }
    dlerror(); // a null symbol is told from a missing one by dlerror alone
    void* result = dlsym(handle_, name);
    if (const char* message = dlerror()) {
        error_ = message;
        return nullptr;
    }
    if (result == nullptr) {
        error_ = std::string(name) + ": resolves to a null address";
    }
    return result;
}

} // namespace Core::Detail
