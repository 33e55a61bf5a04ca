// The page setup helpers on the test printer's DEVMODEW: paper size matching
// with its tolerance, orientation, duplex, bins by number and by name, copies,
// the reported setting, and the Graphics on a printer DC page.

#include "printing/PrintTestSupport.h"

#include "Core/Messages.h"
#include "Core/VariantArray.h"
#include "platform/Gdiplus.h"
#include "printing/DeviceContext.h"
#include "printing/GdiPlusHelpers.h"

#include <cstdlib>
#include <memory>

namespace PrintTests {
namespace {

using Drawing::SizeF;
using Drawing::GDIPLUS::openPrinterDevMode;
using Drawing::GDIPLUS::PrinterDeviceContext;

// The DEVMODEW is released with std::free, so the unique_ptr needs a deleter in place of its usual
// delete.
struct FreeDevMode {
    void operator()(DEVMODEW* dm) const { std::free(dm); }
};

// Builds the expected warning from its message number, so the tests compare with the library's own
// wording and do not repeat it.
std::string warningText(int message, const char* argument = nullptr) {
    return utf8(argument == nullptr
                    ? Core::String::formatS(message)
                    : Core::String::formatS(message, Core::VariantArray().add(argument)));
}

// Gives each test its own DEVMODEW read from the test printer. Rows of a table inside one test
// share it, so they must reset the fields they check.
class PageSetupTest : public SpoolerTest {
protected:
    void SetUp() override {
        SpoolerTest::SetUp();
        // Without a server there is no test printer to open, and devMode stays null.
        if (server != nullptr) {
            devMode.reset(openPrinterDevMode(nullptr, printer.c_str()));
            ASSERT_NE(devMode, nullptr);
        }
    }

    // The defaults ask for no duplex, no tray, no reported setting and no change of copies. name
    // replaces only the printer name passed along; the DEVMODEW is still the test printer's.
    void setPageSize(SizeF size, bool duplex = false, const char* source = "",
                     const char* ignored = "", int copies = -1,
                     const Core::String* name = nullptr) {
        PrintHelpers::SetPageSize(nullptr, devMode.get(), name != nullptr ? *name : printer, size,
                                  duplex, Core::String(source), Core::String(ignored), copies);
    }

    std::unique_ptr<DEVMODEW, FreeDevMode> devMode;
};

// A page matches a paper in either orientation, and the sides may be slightly off: 597.66 is 0.4 %
// wider than A4's 595.28 points and still A4, while 598.85 is 0.6 % wider and custom.
TEST_F(PageSetupTest, PaperSizeMatchesA4AndLetterWithinHalfAPercent) {
    constexpr short kUnchanged = DMPAPER_A3; // what the DEVMODEW held before
    struct Case {
        float width, height;
        short paper;
        short orientation;
        short duplex; // with duplex on
        const char* trace;
    };
    const Case cases[] = {
        {595.0f, 842.0f, DMPAPER_A4, DMORIENT_PORTRAIT, DMDUP_VERTICAL, "Setting A4 page size."},
        {842.0f, 595.0f, DMPAPER_A4, DMORIENT_LANDSCAPE, DMDUP_HORIZONTAL, "Setting A4 page size."},
        {612.0f, 792.0f, DMPAPER_LETTER, DMORIENT_PORTRAIT, DMDUP_VERTICAL,
         "Setting Letter page size."},
        {792.0f, 612.0f, DMPAPER_LETTER, DMORIENT_LANDSCAPE, DMDUP_HORIZONTAL,
         "Setting Letter page size."},
        {600.0f, 800.0f, kUnchanged, DMORIENT_PORTRAIT, DMDUP_VERTICAL,
         "Setting custom page size:600x800"},
        // 0.6 % off A4 is a size of its own, 0.4 % off is A4.
        {598.85f, 841.89f, kUnchanged, DMORIENT_PORTRAIT, DMDUP_VERTICAL,
         "Setting custom page size:598.85x841.89"},
        {597.66f, 841.89f, DMPAPER_A4, DMORIENT_PORTRAIT, DMDUP_VERTICAL, "Setting A4 page size."},
        // A square page is landscape, bound on the short edge.
        {700.0f, 700.0f, kUnchanged, DMORIENT_LANDSCAPE, DMDUP_HORIZONTAL,
         "Setting custom page size:700x700"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        // Puts back what the row before may have written. A3 is not the result of any matching
        // row, so finding it afterwards shows that the call left the paper alone.
        devMode->dmPaperSize = kUnchanged;
        devMode->dmFields &= ~(DM_PAPERSIZE | DM_ORIENTATION);
        const short width = devMode->dmPaperWidth;
        const LogCapture log;
        setPageSize(SizeF(c.width, c.height), true);
        EXPECT_EQ(devMode->dmPaperSize, c.paper);
        // Paper size and its flag go together: a custom size must leave the flag cleared, or the
        // driver would be told to use the old A3.
        EXPECT_EQ((devMode->dmFields & DM_PAPERSIZE) != 0, c.paper != kUnchanged);
        EXPECT_EQ(devMode->dmOrientation, c.orientation);
        EXPECT_NE(devMode->dmFields & DM_ORIENTATION, 0u);
        // Duplex follows the orientation: portrait pages turn on the long edge (vertical),
        // landscape pages on the short edge (horizontal).
        EXPECT_EQ(devMode->dmDuplex, c.duplex);
        EXPECT_EQ(devMode->dmPaperWidth, width); // never written
        EXPECT_TRUE(log.has(Core::Log::Trace, c.trace));
        EXPECT_TRUE(log.has(Core::Log::Trace, c.orientation == DMORIENT_PORTRAIT
                                                  ? "Setting portrait orientation."
                                                  : "Setting landscape orientation."));
    }
    // The last row left horizontal duplex behind, so simplex here shows that turning duplex off is
    // written and not just skipped.
    setPageSize(SizeF(595.0f, 842.0f), false);
    EXPECT_EQ(devMode->dmDuplex, DMDUP_SIMPLEX);
}

// A number is taken as the bin without asking the printer, so 7 passes though the printer has no
// such bin. A name is looked up in the printer's lists; an unknown one falls back to the form's
// own source with a warning, an empty one does so silently.
TEST_F(PageSetupTest, BinsByNumberOrByTrimmedCaseFreeName) {
    // The test printer's bins (DC_BINS): Tray 1 256, Tray 2 257, Manual Feed 4.
    const std::vector<std::string> listing = {"[The available input trays are: ", "'Tray 1'->'256'",
                                              "'Tray 2'->'257'", "'Manual Feed'->'4'", "]"};
    struct Case {
        const char* source;
        short bin;
        bool listed;       // the bin lists were asked and traced
        const char* trace; // "Default source set" trace, or null
        bool notFound;     // warning 36015
    };
    const Case cases[] = {
        {"7", 7, false, "Default source set '7'.", false},
        {" Tray 2 ", 257, true, "Default source set '257'.", false},
        {"MANUAL FEED", DMBIN_MANUAL, true, "Default source set '4'.", false},
        {"Tray 3", DMBIN_FORMSOURCE, true, nullptr, true},
        {"", DMBIN_FORMSOURCE, false, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        // 99 is the bin of none of the rows, and the flag is cleared, so both must come from this
        // call.
        devMode->dmDefaultSource = 99;
        devMode->dmFields &= ~DM_DEFAULTSOURCE;
        const LogCapture log;
        setPageSize(SizeF(595.0f, 842.0f), false, c.source);
        EXPECT_EQ(devMode->dmDefaultSource, c.bin);
        EXPECT_NE(devMode->dmFields & DM_DEFAULTSOURCE, 0u);
        for (const std::string& line : listing) {
            // The whole listing is expected once per lookup by name and not at all for a number or
            // an empty source.
            EXPECT_EQ(log.count(Core::Log::Trace, line), c.listed ? 1 : 0) << line;
        }
        if (c.trace != nullptr) {
            EXPECT_TRUE(log.has(Core::Log::Trace, c.trace));
        }
        const std::string warning = warningText(Core::Messages::PaperBinNotFound, c.source);
        EXPECT_EQ(log.count(Core::Log::Warning, warning), c.notFound ? 1 : 0);
        // Counting all warnings as well catches one with a different text, which the check above
        // would miss.
        EXPECT_EQ(log.lines(Core::Log::Warning).size(), c.notFound ? 1u : 0u);
    }
    // Bin lists that cannot be read: warning 36017, the bin stays as it was.
    devMode->dmDefaultSource = 99;
    devMode->dmFields &= ~DM_DEFAULTSOURCE;
    const Core::String unknown("no_such_queue");
    const LogCapture log;
    // Only the printer name is wrong here; the DEVMODEW is valid. The same tray name that gave 257
    // above now changes neither the bin nor its flag, unlike an unknown tray, which falls back to
    // the form's source.
    setPageSize(SizeF(595.0f, 842.0f), false, "Tray 2", "", -1, &unknown);
    EXPECT_EQ(devMode->dmDefaultSource, 99);
    EXPECT_EQ(devMode->dmFields & DM_DEFAULTSOURCE, 0u);
    EXPECT_TRUE(log.has(Core::Log::Warning, warningText(Core::Messages::PaperBinsQueryFailed)));
}

TEST_F(PageSetupTest, CopiesReportedSettingAndMissingDevMode) {
    struct Case {
        int copies;
        short written;
    };
    // -1 keeps the 5 that was there, while 0 is written as it is. dmCopies is 16 bits wide, so
    // 65537, which is 65536 + 1, arrives as 1.
    for (const Case c : {Case{-1, 5}, Case{0, 0}, Case{3, 3}, Case{65537, 1}}) {
        devMode->dmCopies = 5;
        devMode->dmFields &= ~DM_COPIES;
        setPageSize(SizeF(595.0f, 842.0f), false, "", "", c.copies);
        EXPECT_EQ(devMode->dmCopies, c.written) << c.copies;
        EXPECT_EQ(devMode->dmFields & DM_COPIES, 0u) << "never flagged here";
    }
    {
        const LogCapture log;
        // The text in the ignored argument is not applied to the DEVMODEW in any way checked here;
        // it comes back as the argument of a warning.
        setPageSize(SizeF(595.0f, 842.0f), false, "", "Staple");
        EXPECT_TRUE(log.has(Core::Log::Warning,
                            warningText(Core::Messages::PrinterSettingReported, "Staple")));
    }
    const LogCapture log;
    // Duplex, a named tray, a setting to report and two copies are all requested, and still
    // nothing may be logged: with a null DEVMODEW even the tray lookup and its listing are left
    // out.
    PrintHelpers::SetPageSize(nullptr, static_cast<DEVMODEW*>(nullptr), printer,
                              SizeF(595.0f, 842.0f), true, Core::String("Tray 2"),
                              Core::String("Staple"), 2);
    EXPECT_TRUE(log.lines(Core::Log::Trace).empty());
    EXPECT_TRUE(log.lines(Core::Log::Warning).empty());
}

// This overload takes a global memory handle and a size in millimetres. DEVMODEW stores tenths of
// a millimetre, so 297 x 210 becomes 2970 x 1485 halves of nothing else but 2970 x 2100, and the
// wider side makes it landscape.
TEST_F(PageSetupTest, HandleOverloadWritesAUserSizeThroughTheLockedBlock) {
    // GHND gives a movable, zeroed block, so its address is valid only between GlobalLock and
    // GlobalUnlock. The block holds the public structure alone, without driver data that may
    // follow it.
    HGLOBAL block = GlobalAlloc(GHND, sizeof(DEVMODEW));
    ASSERT_NE(block, nullptr);
    *static_cast<DEVMODEW*>(GlobalLock(block)) = *devMode;
    GlobalUnlock(block);
    PrintHelpers::SetPageSize(nullptr, block, SizeF(297.0f, 210.0f)); // millimetres
    const auto* dm = static_cast<const DEVMODEW*>(GlobalLock(block));
    EXPECT_EQ(dm->dmPaperSize, DMPAPER_USER);
    EXPECT_EQ(dm->dmPaperWidth, 2970);
    EXPECT_EQ(dm->dmPaperLength, 2100);
    EXPECT_EQ(dm->dmOrientation, DMORIENT_LANDSCAPE);
    // GlobalUnlock returns FALSE once the lock count reaches zero. Had SetPageSize kept its own
    // lock, the count would still be 1 and the result TRUE.
    EXPECT_EQ(GlobalUnlock(block), FALSE); // our lock was the only one left
    // A null handle must simply be accepted; there is no result to check.
    PrintHelpers::SetPageSize(nullptr, static_cast<void*>(nullptr), SizeF(1.0f, 1.0f));
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST_F(PageSetupTest, GraphicsOnAPrinterPageCountsPointsFromThePaperCorner) {
    const Core::SmartPtr<PrinterDeviceContext> context =
        PrinterDeviceContext::create(printer.c_str());
    const HDC hdc = context->getHDC();
    // One logical unit per point at the printer's 600 dpi.
    EXPECT_EQ(GetMapMode(hdc), MM_ISOTROPIC);
    SIZE window{}, viewport{};
    GetWindowExtEx(hdc, &window);
    GetViewportExtEx(hdc, &viewport);
    // 72 units cover 600 pixels, one inch, so a unit is a point of 8.33 pixels. The minus signs in
    // window and viewport cancel out, and y still grows downwards.
    EXPECT_EQ(window.cx, 72);
    EXPECT_EQ(window.cy, -72);
    EXPECT_EQ(viewport.cx, 600);
    EXPECT_EQ(viewport.cy, -600);

    // No page has been started on this DC yet, so createNewGraphics has to raise. The delete
    // matters only if it returns a Graphics after all.
    const Core::Exception outside = raisedBy([&] { delete createNewGraphics(hdc); });
    EXPECT_EQ(utf8(outside.getSourceUnit()), "GdiPlusHelpers");
    EXPECT_EQ(outside.getLine(), 12);
    EXPECT_EQ(outside.getMessageNumber(), 0);

    const std::string path = server->scratchFolder("page-graphics") + "/page.ps";
    // Widens the path one char at a time, which is right for ASCII only. The string must stay
    // alive while info points into it.
    const std::u16string output(path.begin(), path.end());
    DOCINFOW info{};
    info.cbSize = sizeof info;
    info.lpszDocName = u"page graphics";
    info.lpszOutput = output.c_str();
    ASSERT_GT(StartDocW(hdc, &info), 0);
    ASSERT_GT(StartPage(hdc), 0);
    // The same call that raised above succeeds now that a document and a page are open.
    const std::unique_ptr<Gdiplus::Graphics> graphics(createNewGraphics(hdc));
    EXPECT_EQ(graphics->GetPageUnit(), Gdiplus::UnitPixel);
    // Moves the origin from the printable area to the corner of the paper. At 600 dpi the offsets
    // are 150 * 72 / 600 = 18 and 300 * 72 / 600 = 36 points, negative because the corner lies
    // left of and above the area.
    PrintHelpers::SetupPageGraphics(graphics.get());
    Gdiplus::Matrix m;
    graphics->GetTransform(&m);
    // The printable area starts 150 x 300 printer pixels (18 x 36 pt) in.
    EXPECT_FLOAT_EQ(m.OffsetX(), -18.0f);
    EXPECT_FLOAT_EQ(m.OffsetY(), -36.0f);
    EXPECT_EQ(graphics->GetLastStatus(), Gdiplus::Ok);
    EndPage(hdc);
    // The page served only to get a Graphics, so the document is dropped and not finished.
    AbortDoc(hdc);
}

} // namespace
} // namespace PrintTests
