#pragma once
// KERNEL32: the calling thread's last error and movable global memory blocks.

#include "platform/GdiplusExport.h"
#include "platform/WinTypes.h"

// Error codes that the printing functions leave in GetLastError.
constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD NO_ERROR = 0;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_NOT_READY = 21;
constexpr DWORD ERROR_WRITE_FAULT = 29;
constexpr DWORD ERROR_GEN_FAILURE = 31;
constexpr DWORD ERROR_PRINT_CANCELLED = 63;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_INVALID_LEVEL = 124;
constexpr DWORD ERROR_CANCELLED = 1223;
constexpr DWORD ERROR_UNKNOWN_PRINTER_DRIVER = 1797;
constexpr DWORD ERROR_INVALID_PRINTER_NAME = 1801;
constexpr DWORD ERROR_SPL_NO_STARTDOC = 3003;
constexpr DWORD ERROR_PRINTER_NOT_FOUND = 3012;

// GlobalAlloc flags.
constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

extern "C" {

// The code of the calling thread's last failing call. Every failing function of
// this layer sets it (and errno to the nearest POSIX code, so that code reading
// the C library's last error sees the same failure); successful calls leave it.
GDIPLUS_API DWORD WINAPI GetLastError();
GDIPLUS_API void WINAPI SetLastError(DWORD code);

// Blocks of `bytes` bytes (at most 1 GiB; 0 is refused) behind a handle: every
// block is movable here, GMEM_FIXED included, so the memory is reached only
// through GlobalLock. GMEM_ZEROINIT clears it. An unknown handle fails with
// ERROR_INVALID_HANDLE.
GDIPLUS_API HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes);
// The block's memory, lock count + 1; NULL on failure.
GDIPLUS_API void* WINAPI GlobalLock(HGLOBAL memory);
// Lock count − 1: non-zero while still locked; 0 when it reaches 0 (last error
// NO_ERROR) or on failure (last error set).
GDIPLUS_API BOOL WINAPI GlobalUnlock(HGLOBAL memory);
// Frees the block, locked or not: NULL on success, the handle on failure.
GDIPLUS_API HGLOBAL WINAPI GlobalFree(HGLOBAL memory);
// The block's size in bytes; 0 for an unknown handle.
GDIPLUS_API SIZE_T WINAPI GlobalSize(HGLOBAL memory);

} // extern "C"
