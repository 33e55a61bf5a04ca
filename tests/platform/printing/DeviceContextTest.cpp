// GDI32 printer DCs on the private scheduler: device capabilities per paper,
// orientation and resolution, the mapping, and settings the printer refuses.

#include "PrintingFixture.h"

namespace PlatformTests {
namespace {

class DeviceContextTest : public SpoolerTest {
protected:
    void SetUp() override {
        SpoolerTest::SetUp();
        if (server == nullptr) {
            return;
        }
        dc = CreateDCW(nullptr, printer.c_str(), nullptr, nullptr);
        ASSERT_NE(dc, nullptr);
        HANDLE handle = nullptr;
        ASSERT_EQ(OpenPrinterW(printer.c_str(), &handle, nullptr), TRUE);
        ASSERT_EQ(
            DocumentPropertiesW(nullptr, handle, printer.c_str(), &dm, nullptr, DM_OUT_BUFFER),
            IDOK);
        ClosePrinter(handle);
    }
    void TearDown() override {
        if (dc != nullptr) {
            EXPECT_EQ(DeleteDC(dc), TRUE);
        }
        SpoolerTest::TearDown();
    }

    HDC dc = nullptr;
    DEVMODEW dm{};
};

TEST_F(DeviceContextTest, CapsFollowPaperOrientationAndResolution) {
    // The test PPD: A4 595 x 842 pt, imageable 18 36 577 806; Letter 612 x 792,
    // imageable 18 36 594 756. Device pixels = points x dpi / 72.
    struct Case {
        short paper;
        short orientation;
        short dpi;
        int physicalWidth, physicalHeight, offsetX, offsetY, horzRes, vertRes;
    };
    const Case cases[] = {
        {DMPAPER_A4, DMORIENT_PORTRAIT, 600, 4958, 7017, 150, 300, 4658, 6416},
        // Landscape: the left margin is the portrait bottom one, the top the left one.
        {DMPAPER_A4, DMORIENT_LANDSCAPE, 600, 7017, 4958, 300, 150, 6416, 4658},
        {DMPAPER_LETTER, DMORIENT_PORTRAIT, 300, 2550, 3300, 75, 150, 2400, 3000},
        {DMPAPER_LETTER, DMORIENT_LANDSCAPE, 300, 3300, 2550, 150, 75, 3000, 2400},
    };
    for (const Case& c : cases) {
        dm.dmPaperSize = c.paper;
        dm.dmOrientation = c.orientation;
        dm.dmPrintQuality = c.dpi;
        dm.dmYResolution = c.dpi;
        ASSERT_EQ(ResetDCW(dc, &dm), dc);
        SCOPED_TRACE(testing::Message() << c.paper << "/" << c.orientation << "/" << c.dpi);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), c.dpi);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), c.dpi);
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), c.physicalWidth);
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), c.physicalHeight);
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), c.offsetX);
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETY), c.offsetY);
        EXPECT_EQ(GetDeviceCaps(dc, HORZRES), c.horzRes);
        EXPECT_EQ(GetDeviceCaps(dc, VERTRES), c.vertRes);
    }
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(GetDeviceCaps(nullptr, LOGPIXELSX), 0);
}

TEST_F(DeviceContextTest, IsotropicMappingKeepsUnitsSquareAndResetDropsIt) {
    struct Case {
        short dpiX, dpiY;
        SIZE viewport; // after window 72 x -72, viewport dpiX x -dpiX
    };
    // Unequal resolutions: the axis whose unit came out larger shrinks, so
    // that the window still fits: 600 x 300 dpi gives -LOGPIXELSY in y (1/72
    // inch per unit); 300 x 600 dpi makes y units 1/144 inch, so x shrinks to
    // half of LOGPIXELSX.
    const Case cases[] = {
        {600, 600, {600, -600}}, {600, 300, {600, -300}}, {300, 600, {150, -300}}};
    for (const Case& c : cases) {
        dm.dmPrintQuality = c.dpiX;
        dm.dmYResolution = c.dpiY;
        ASSERT_EQ(ResetDCW(dc, &dm), dc);
        EXPECT_EQ(GetMapMode(dc), MM_TEXT);
        EXPECT_EQ(SetMapMode(dc, MM_ISOTROPIC), MM_TEXT);
        ASSERT_EQ(SetWindowExtEx(dc, 72, -72, nullptr), TRUE);
        SIZE previous{};
        ASSERT_EQ(SetViewportExtEx(dc, c.dpiX, -c.dpiX, &previous), TRUE);
        SIZE window{}, viewport{};
        ASSERT_EQ(GetWindowExtEx(dc, &window), TRUE);
        ASSERT_EQ(GetViewportExtEx(dc, &viewport), TRUE);
        EXPECT_EQ(window.cx, 72);
        EXPECT_EQ(window.cy, -72);
        EXPECT_EQ(viewport.cx, c.viewport.cx) << c.dpiX << "x" << c.dpiY;
        EXPECT_EQ(viewport.cy, c.viewport.cy) << c.dpiX << "x" << c.dpiY;
    }
    ASSERT_EQ(ResetDCW(dc, &dm), dc);
    SIZE viewport{};
    GetViewportExtEx(dc, &viewport);
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    EXPECT_EQ(viewport.cx, 1);
    EXPECT_EQ(SetViewportExtEx(dc, 0, 5, nullptr), TRUE); // ignored in MM_TEXT
    SetMapMode(dc, MM_ANISOTROPIC);
    EXPECT_EQ(SetViewportExtEx(dc, 0, 5, nullptr), FALSE);
    EXPECT_EQ(SetMapMode(dc, 99), 0);
}

TEST_F(DeviceContextTest, SettingsThePrinterLacksAreRefused) {
    struct Case {
        const char* what;
        DWORD field;
        short DEVMODEW::*member;
        short value;
    };
    const Case cases[] = {
        {"bin the printer lacks", DM_DEFAULTSOURCE, &DEVMODEW::dmDefaultSource, DMBIN_MIDDLE},
        {"paper the printer lacks", DM_PAPERSIZE, &DEVMODEW::dmPaperSize, DMPAPER_A3},
        {"unknown orientation", DM_ORIENTATION, &DEVMODEW::dmOrientation, 3},
        {"unknown duplex mode", DM_DUPLEX, &DEVMODEW::dmDuplex, 4},
        {"no copies", DM_COPIES, &DEVMODEW::dmCopies, 0},
        {"resolution the printer lacks", DM_PRINTQUALITY, &DEVMODEW::dmPrintQuality, 1200},
    };
    for (const Case& c : cases) {
        DEVMODEW bad = dm;
        bad.dmFields = c.field;
        bad.*c.member = c.value;
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(ResetDCW(dc, &bad), nullptr) << c.what;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << c.what;
        // A good device mode makes the DC usable again.
        ASSERT_EQ(ResetDCW(dc, &dm), dc) << c.what;
    }
    // The bin of the form and the automatic bin fall back to the default slot.
    for (const short bin : {DMBIN_FORMSOURCE, DMBIN_AUTO}) {
        DEVMODEW form = dm;
        form.dmDefaultSource = bin;
        EXPECT_EQ(ResetDCW(dc, &form), dc) << bin;
    }
}

TEST_F(DeviceContextTest, UnknownPrintersAndHandlesFail) {
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(CreateDCW(nullptr, u"no_such_queue", nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
    EXPECT_EQ(StartPage(dc), SP_ERROR);
    EXPECT_EQ(GetLastError(), ERROR_SPL_NO_STARTDOC);
    EXPECT_EQ(EndDoc(dc), SP_ERROR);
    HDC other = CreateDCW(nullptr, printer.c_str(), nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(DeleteDC(other), TRUE);
    EXPECT_EQ(DeleteDC(other), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(ResetDCW(other, &dm), nullptr);
}

} // namespace
} // namespace PlatformTests
