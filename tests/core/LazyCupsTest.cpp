// The runtime maps libcups only when the printer list is asked for. A binary
// of its own: any earlier query in the process would already have loaded it.
#include "Core/OSInfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>

namespace {

bool cupsIsMapped() {
    // RTLD_NOLOAD finds a library already in the process and never loads one.
    void* handle = dlopen("libcups.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) {
        return false;
    }
    dlclose(handle);
    return true;
}

TEST(LazyCupsTest, LibcupsIsMappedByThePrinterListAndNotBefore) {
    EXPECT_FALSE(cupsIsMapped()) << "linked, or loaded by the runtime's start-up";
    setenv("CUPS_SERVER", "/nonexistent-dir/cups.sock", 1);
    EXPECT_TRUE(Core::OSInfo::getSystemPrintersList().empty());
    unsetenv("CUPS_SERVER");
    EXPECT_TRUE(cupsIsMapped());
}

} // namespace
