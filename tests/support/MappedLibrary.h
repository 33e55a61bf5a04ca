#pragma once
// Whether a shared library is mapped into this process, for the tests that
// check a library is loaded only when it is needed.

#include <dlfcn.h>

namespace TestSupport {

inline bool isMapped(const char* soname) {
    // RTLD_NOLOAD finds a library already in the process and never loads one.
    void* handle = dlopen(soname, RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) {
        return false;
    }
    dlclose(handle);
    return true;
}

} // namespace TestSupport
