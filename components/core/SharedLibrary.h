#pragma once
// A shared library opened at run time with dlopen, closed with the object. The
// library stays mapped after dlclose (RTLD_NODELETE): code it registered with
// other libraries (thread-exit and atexit handlers, callbacks) must not vanish
// while those may still run it.

#include <string>

namespace Core::Detail {

class SharedLibrary {
public:
    // Not loaded, with error() saying why, when the loader cannot find or map
    // `soname` or one of its dependencies.
    explicit SharedLibrary(const char* soname);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;
    ~SharedLibrary();

    bool isLoaded() const { return handle_ != nullptr; }
    // The loader's message for the last failure of this object, or empty.
    const std::string& error() const { return error_; }

    // The address of the function `name`; nullptr, with error() naming it,
    // when the library does not define it.
    template <typename Function> Function function(const char* name) {
        return reinterpret_cast<Function>(address(name));
    }

private:
    void* address(const char* name);

    void* handle_ = nullptr;
    std::string error_;
};

} // namespace Core::Detail
