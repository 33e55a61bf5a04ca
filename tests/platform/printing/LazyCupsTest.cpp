// The platform layer maps libcups only when a printer is asked for: drawing
// and saving images never do. A binary of its own, without the private
// scheduler of the other printing tests (which links libcups).
#include "EncoderTestSupport.h"
#include "PlatformTestSupport.h"

#include "platform/Windows.h"
#include "support/MappedLibrary.h"

#include <cstdlib>

namespace PlatformTests {
namespace {

bool cupsIsMapped() {
    return TestSupport::isMapped("libcups.so.2");
}

using PrintingLazyCupsTest = PlatformTest;

TEST_F(PrintingLazyCupsTest, DrawingAndSavingLeaveLibcupsUnmappedUntilAPrinterIsOpened) {
    EXPECT_FALSE(cupsIsMapped()) << "linked, or loaded by the start-up";
    {
        Canvas canvas(8, 8);
        SolidBrush red(Color(255, 255, 0, 0));
        ASSERT_EQ(canvas.graphics->FillRectangle(&red, 1, 1, 4, 4), Ok);
        for (const char16_t* mime : {u"image/png", u"image/tiff", u"image/jpeg"}) {
            EXPECT_FALSE(EncoderTests::saved(canvas.bitmap->GetNativeBitmap(), mime).empty());
        }
    }
    EXPECT_FALSE(cupsIsMapped());

    setenv("CUPS_SERVER", "/nonexistent-dir/cups.sock", 1);
    HANDLE printer = nullptr;
    EXPECT_EQ(OpenPrinterW(u"Office", &printer, nullptr), FALSE);
    unsetenv("CUPS_SERVER");
    EXPECT_TRUE(cupsIsMapped());
}

} // namespace
} // namespace PlatformTests
