// The runtime maps libcups only when the printer list is asked for. A binary
// of its own: any earlier query in the process would already have loaded it.
#include "Core/OSInfo.h"
#include "support/MappedLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

bool cupsIsMapped() {
    return TestSupport::isMapped("libcups.so.2");
}

TEST(LazyCupsTest, LibcupsIsMappedByThePrinterListAndNotBefore) {
    EXPECT_FALSE(cupsIsMapped()) << "linked, or loaded by the runtime's start-up";
    setenv("CUPS_SERVER", "/nonexistent-dir/cups.sock", 1);
    EXPECT_TRUE(Core::OSInfo::getSystemPrintersList().empty());
    unsetenv("CUPS_SERVER");
    EXPECT_TRUE(cupsIsMapped());
}

} // namespace
