// KERNEL32 global memory: movable blocks behind handles, reached through
// GlobalLock. The handle is the block record itself, checked against the table
// of live blocks, so a freed or foreign handle fails cleanly.

#include "printing/HandleTable.h"
#include "printing/LastError.h"

#include "platform/WinBase.h"

#include <cstring>
#include <memory>
#include <new>

namespace Gdiplus::detail::printing {
namespace {

// Larger requests are refused rather than attempted.
constexpr SIZE_T kMaxBlockBytes = SIZE_T{1} << 30;

struct GlobalBlock {
    std::unique_ptr<unsigned char[]> bytes;
    SIZE_T size = 0;
    unsigned lockCount = 0;
};

HandleTable<HGLOBAL, GlobalBlock>& blocks() {
    static HandleTable<HGLOBAL, GlobalBlock> table;
    return table;
}

} // namespace
} // namespace Gdiplus::detail::printing

using Gdiplus::detail::printing::blocks;
using Gdiplus::detail::printing::fail;
using Gdiplus::detail::printing::GlobalBlock;

extern "C" {

HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes) {
    if (bytes == 0 || bytes > Gdiplus::detail::printing::kMaxBlockBytes ||
        (flags & ~(GMEM_MOVEABLE | GMEM_ZEROINIT)) != 0) {
        return fail(ERROR_INVALID_PARAMETER, HGLOBAL{nullptr});
    }
    auto block = std::make_unique<GlobalBlock>();
    block->bytes.reset(new (std::nothrow) unsigned char[bytes]);
    if (!block->bytes) {
        return fail(ERROR_NOT_ENOUGH_MEMORY, HGLOBAL{nullptr});
    }
    if ((flags & GMEM_ZEROINIT) != 0) {
        std::memset(block->bytes.get(), 0, bytes);
    }
    block->size = bytes;
    return blocks().add(std::move(block));
}

void* WINAPI GlobalLock(HGLOBAL memory) {
    GlobalBlock* block = blocks().find(memory);
    if (block == nullptr) {
        return fail(ERROR_INVALID_HANDLE, static_cast<void*>(nullptr));
    }
    ++block->lockCount;
    return block->bytes.get();
}

BOOL WINAPI GlobalUnlock(HGLOBAL memory) {
    GlobalBlock* block = blocks().find(memory);
    if (block == nullptr) {
        return fail(ERROR_INVALID_HANDLE, FALSE);
    }
    // A block that was not locked is answered as one whose count has just
    // reached 0.
    if (block->lockCount > 0) {
        --block->lockCount;
    }
    if (block->lockCount == 0) {
        SetLastError(NO_ERROR);
        return FALSE;
    }
    return TRUE;
}

HGLOBAL WINAPI GlobalFree(HGLOBAL memory) {
    if (!blocks().remove(memory)) {
        return fail(ERROR_INVALID_HANDLE, memory);
    }
    return nullptr;
}

SIZE_T WINAPI GlobalSize(HGLOBAL memory) {
    const GlobalBlock* block = blocks().find(memory);
    if (block == nullptr) {
        return fail(ERROR_INVALID_HANDLE, SIZE_T{0});
    }
    return block->size;
}

} // extern "C"
