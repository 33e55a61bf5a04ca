// KERNEL32 global memory blocks and the thread's last error.

#include "platform/Windows.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

// Exercises the life of a global memory block: allocation, nested locks over one address,
// unlocking, freeing and the refusals. Results are checked through return values together with the
// thread's last error, because GlobalUnlock returns FALSE both when the count reaches zero and
// when it fails.
TEST(GlobalMemory, LockCountsUpAndDownOverOneBlock) {
    HGLOBAL block = GlobalAlloc(GHND, 64);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 64u);
    auto* first = static_cast<unsigned char*>(GlobalLock(block));
    auto* second = static_cast<unsigned char*>(GlobalLock(block));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first[0], 0u); // GMEM_ZEROINIT
    EXPECT_EQ(first[63], 0u);
    std::memset(first, 0xAB, 64);
    EXPECT_NE(GlobalUnlock(block), FALSE); // still locked once
    // Seeds a different error, so the NO_ERROR below can only have been set by the final unlock.
    SetLastError(ERROR_GEN_FAILURE);
    EXPECT_EQ(GlobalUnlock(block), FALSE); // count reached 0
    EXPECT_EQ(GetLastError(), NO_ERROR);
    EXPECT_EQ(static_cast<unsigned char*>(GlobalLock(block))[10], 0xABu);
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(GlobalMemory, RefusesBadSizesAndDeadHandles) {
    struct Case {
        UINT flags;
        SIZE_T bytes;
    };
    // Zero bytes, 1 TiB (1 << 40) and the flag value 0x8000 must each give null.
    for (const Case c :
         {Case{GMEM_MOVEABLE, 0}, Case{GMEM_MOVEABLE, SIZE_T{1} << 40}, Case{0x8000, 16}}) {
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(GlobalAlloc(c.flags, c.bytes), nullptr) << c.bytes;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, 8);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(GlobalFree(block), nullptr);
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(errno, EBADF); // mirrored for the C library's last-error readers
    EXPECT_EQ(GlobalUnlock(block), FALSE);
    // GlobalFree reports failure by handing the handle back; null means success.
    EXPECT_EQ(GlobalFree(block), block);
    int local = 0;
    EXPECT_EQ(GlobalLock(&local), nullptr);
}

} // namespace
