#pragma once
// Common base of the wrapper classes: they allocate themselves with GdipAlloc
// and are freed by plain delete. Wrappers are not copyable.

#include "platform/GdiplusInit.h"

#include <new>

namespace Gdiplus {

class GdiplusBase {
public:
    GdiplusBase() = default;
    GdiplusBase(const GdiplusBase&) = delete;
    GdiplusBase& operator=(const GdiplusBase&) = delete;

    static void* operator new(size_t size) {
        void* p = GdipAlloc(size);
        if (p == nullptr) {
            throw std::bad_alloc();
        }
        return p;
    }
    static void* operator new[](size_t size) { return operator new(size); }
    static void operator delete(void* p) noexcept { GdipFree(p); }
    static void operator delete[](void* p) noexcept { GdipFree(p); }

protected:
    ~GdiplusBase() = default;
};

} // namespace Gdiplus
