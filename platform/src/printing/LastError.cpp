// The calling thread's last error, mirrored into errno so that code which reads
// the C library's last error (a system error text) reports the same failure.

#include "printing/LastError.h"

#include "platform/WinBase.h"

#include <cerrno>

namespace Gdiplus::detail::printing {
namespace {

thread_local DWORD lastError = ERROR_SUCCESS;

int posixCodeFor(DWORD code) {
    switch (code) {
    case ERROR_SUCCESS:
        return 0;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
        return EACCES;
    case ERROR_INVALID_HANDLE:
        return EBADF;
    case ERROR_NOT_ENOUGH_MEMORY:
        return ENOMEM;
    case ERROR_NOT_READY:
        return EAGAIN;
    case ERROR_PRINT_CANCELLED:
    case ERROR_CANCELLED:
        return ECANCELED;
    case ERROR_INVALID_PARAMETER:
    case ERROR_INVALID_LEVEL:
    case ERROR_SPL_NO_STARTDOC:
        return EINVAL;
    case ERROR_INSUFFICIENT_BUFFER:
        return ERANGE;
    case ERROR_UNKNOWN_PRINTER_DRIVER:
    case ERROR_INVALID_PRINTER_NAME:
    case ERROR_PRINTER_NOT_FOUND:
        return ENODEV;
    default:
        return EIO;
    }
}

} // namespace

void setLastError(DWORD code) noexcept {
    lastError = code;
    errno = posixCodeFor(code);
}

} // namespace Gdiplus::detail::printing

extern "C" {

DWORD WINAPI GetLastError() {
    return Gdiplus::detail::printing::lastError;
}

void WINAPI SetLastError(DWORD code) {
    Gdiplus::detail::printing::setLastError(code);
}

} // extern "C"
