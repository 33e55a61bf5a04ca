#pragma once
// Failure reporting of the GDI32/WINSPOOL/KERNEL32 functions: every failing call
// goes through fail(), which sets the thread's last error (and errno) and hands
// back the value the function answers with.

#include "platform/WinTypes.h"

namespace Gdiplus::detail::printing {

void setLastError(DWORD code) noexcept;

template <class T> T fail(DWORD code, T result) noexcept {
    setLastError(code);
    return result;
}

} // namespace Gdiplus::detail::printing
