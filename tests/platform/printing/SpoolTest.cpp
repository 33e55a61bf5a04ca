// Spooler documents on the private scheduler: per-page settings in the
// PostScript, jobs with their name and copies, output files, refusals, and
// GDI+ drawing on a printer DC in points from the paper's corner.

#include "PrintingFixture.h"
#include "support/GhostscriptPages.h"
#include "support/PostScriptPages.h"

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>

namespace PlatformTests {
namespace {

using TestSupport::parsePostScript;
using TestSupport::PostScriptDocument;
using TestSupport::readFile;

class SpoolTest : public SpoolerTest {
protected:
    void SetUp() override {
        SpoolerTest::SetUp();
        if (server == nullptr) {
            return;
        }
        HANDLE handle = nullptr;
        ASSERT_EQ(OpenPrinterW(printer.c_str(), &handle, nullptr), TRUE);
        ASSERT_EQ(
            DocumentPropertiesW(nullptr, handle, printer.c_str(), &dm, nullptr, DM_OUT_BUFFER),
            IDOK);
        ClosePrinter(handle);
        dc = CreateDCW(nullptr, printer.c_str(), nullptr, &dm);
        ASSERT_NE(dc, nullptr);
    }
    void TearDown() override {
        if (dc != nullptr) {
            DeleteDC(dc);
        }
        SpoolerTest::TearDown();
    }

    std::string outputFile(const std::string& name) {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        return server->scratchFolder(test->name()) + "/" + name;
    }

    int startDoc(const char16_t* name, const std::string& output) {
        const std::u16string out = wide(output);
        DOCINFOW info{};
        info.cbSize = sizeof info;
        info.lpszDocName = name;
        info.lpszOutput = output.empty() ? nullptr : out.c_str();
        return StartDocW(dc, &info);
    }

    // A page whose drawing tells it from the document's other pages: a bar
    // lower down for each later page.
    void printPage(int index, short copies, bool collate, short duplex) {
        dm.dmFields |= DM_COPIES | DM_COLLATE | DM_DUPLEX;
        dm.dmCopies = copies;
        dm.dmCollate = collate ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
        dm.dmDuplex = duplex;
        ASSERT_EQ(ResetDCW(dc, &dm), dc);
        ASSERT_GT(StartPage(dc), 0);
        {
            Graphics g(dc);
            SolidBrush black(Color(255, 0, 0, 0));
            ASSERT_EQ(g.FillRectangle(&black, 600.0f, 600.0f + 900.0f * static_cast<REAL>(index),
                                      2400.0f, 600.0f),
                      Ok);
        }
        ASSERT_GT(EndPage(dc), 0);
    }

    // The sheets Ghostscript prints from the file, as a letter per sheet: "A"
    // for the first drawing it prints, "B" for the next new one, ...
    std::string sheetsOf(const std::string& postScript) {
        const std::string folder = outputFile("sheets-" + std::to_string(++runs));
        std::filesystem::create_directories(folder);
        const TestSupport::PrintedSheets printed =
            TestSupport::printWithGhostscript(postScript, folder);
        EXPECT_TRUE(printed.ok) << printed.error;
        std::map<std::string, char> letters;
        std::string order;
        for (const std::string& sheet : printed.sheets) {
            const auto [at, added] =
                letters.emplace(sheet, static_cast<char>('A' + letters.size()));
            order += at->second;
        }
        return order;
    }

    HDC dc = nullptr;
    DEVMODEW dm{};
    int runs = 0;
};

// Prints one empty page per case, each with the case's paper, orientation,
// bin and duplex set through ResetDC.
template <class Pages> void printPages(HDC dc, DEVMODEW& dm, const Pages& pages) {
    for (const auto& p : pages) {
        dm.dmPaperSize = p.paper;
        dm.dmOrientation = p.orientation;
        dm.dmDefaultSource = p.bin;
        dm.dmDuplex = p.duplex;
        ASSERT_EQ(ResetDCW(dc, &dm), dc);
        ASSERT_GT(StartPage(dc), 0);
        ASSERT_GT(EndPage(dc), 0);
    }
}

struct PageCase {
    short paper;
    short orientation;
    short bin;
    short duplex;
    // What the page's set-up must say.
    const char* pageSize;
    const char* inputSlot;
    const char* duplexChoice;
    double mediaWidth;
    double mediaHeight;
};

// Bins of the test PPD: Tray1 256, Tray2 257, Manual 4 (DC_BINS).
const PageCase kPages[] = {
    {DMPAPER_A4, DMORIENT_PORTRAIT, 257, DMDUP_VERTICAL, "A4", "Tray2", "DuplexNoTumble", 595, 842},
    {DMPAPER_A4, DMORIENT_LANDSCAPE, DMBIN_MANUAL, DMDUP_HORIZONTAL, "A4", "Manual", "DuplexTumble",
     842, 595},
    {DMPAPER_LETTER, DMORIENT_PORTRAIT, 256, DMDUP_SIMPLEX, "Letter", "Tray1", "None", 612, 792},
};

TEST_F(SpoolTest, OutputFileGetsEveryPageWithItsOwnFeaturesAndNoJob) {
    const std::size_t jobsBefore = server->jobs().size();
    const std::string path = outputFile("document.ps");
    ASSERT_EQ(startDoc(u"Plenzo - PRN Export", path), 1);
    printPages(dc, dm, kPages);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(EndDoc(dc), 0);

    const PostScriptDocument doc = parsePostScript(readFile(path));
    EXPECT_EQ(doc.title, "Plenzo - PRN Export");
    ASSERT_EQ(doc.pages.size(), std::size(kPages));
    for (std::size_t i = 0; i < std::size(kPages); ++i) {
        const PageCase& p = kPages[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(doc.pages[i].feature("*PageSize"), p.pageSize);
        EXPECT_EQ(doc.pages[i].feature("*InputSlot"), p.inputSlot);
        EXPECT_EQ(doc.pages[i].feature("*Duplex"), p.duplexChoice);
        EXPECT_EQ(doc.pages[i].mediaWidth, p.mediaWidth);
        EXPECT_EQ(doc.pages[i].mediaHeight, p.mediaHeight);
    }
    EXPECT_EQ(server->jobs().size(), jobsBefore);
}

TEST_F(SpoolTest, DocumentNameReachesTheTitleAsUtf8WithoutLineBreaks) {
    const std::string path = outputFile("title.ps");
    // U+00FC, a line break, U+1F5A8 (a surrogate pair) and a lone surrogate.
    const char16_t name[] = {u'P', 0x00FC, u'f', u'\n', u'x', 0xD83D, 0xDDA8, 0xD800, u'!', 0};
    ASSERT_EQ(startDoc(name, path), 1);
    ASSERT_GT(StartPage(dc), 0);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
    EXPECT_EQ(parsePostScript(readFile(path)).title, "P\xC3\xBC"
                                                     "f x\xF0\x9F\x96\xA8\xEF\xBF\xBD!");
}

TEST_F(SpoolTest, GraphicsOnTheDcDrawsInPointsFromThePaperCorner) {
    ASSERT_EQ(startDoc(u"geometry", outputFile("geometry.ps")), 1);
    GpGraphics* none = nullptr;
    EXPECT_EQ(GdipCreateFromHDC(dc, &none), WrongState); // not in a page
    ASSERT_GT(StartPage(dc), 0);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    ASSERT_EQ(dpi, 600);
    SetMapMode(dc, MM_ISOTROPIC);
    SetWindowExtEx(dc, 72, -72, nullptr);
    SetViewportExtEx(dc, dpi, -dpi, nullptr);
    {
        Graphics g(dc);
        ASSERT_EQ(g.GetLastStatus(), Ok);
        EXPECT_EQ(g.GetDpiX(), 600.0f);
        EXPECT_EQ(g.GetHDC(), dc);
        g.ReleaseHDC(dc);
        ASSERT_EQ(g.SetPageUnit(UnitPixel), Ok);
        // One GDI+ unit is one point; take the printable area's offset off.
        const REAL offX = static_cast<REAL>(GetDeviceCaps(dc, PHYSICALOFFSETX)) * 72.0f / 600.0f;
        const REAL offY = static_cast<REAL>(GetDeviceCaps(dc, PHYSICALOFFSETY)) * 72.0f / 600.0f;
        g.TranslateTransform(-offX, -offY);
        SolidBrush black(Color(255, 0, 0, 0));
        ASSERT_EQ(g.FillRectangle(&black, 72.0f, 72.0f, 72.0f, 72.0f), Ok);
    }
    ASSERT_GT(EndPage(dc), 0);
    // A second page with only a hairline: one printer pixel wide. Pages keep
    // the mapping (only ResetDC drops it): back to printer pixels.
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_EQ(SetMapMode(dc, MM_TEXT), MM_ISOTROPIC);
    {
        Graphics g(dc);
        Pen hairline(Color(255, 0, 0, 0), 0.0f);
        ASSERT_EQ(g.DrawLine(&hairline, 0.0f, 600.0f, 1200.0f, 600.0f), Ok);
    }
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);

    const std::string text = readFile(outputFile("geometry.ps"));
    const PostScriptDocument doc = parsePostScript(text);
    ASSERT_EQ(doc.pages.size(), 2u);
    // 72..144 pt from the top left corner of an 842 pt high page: PostScript
    // x 72..144, y 698..770 (to the point, plus half a printer pixel).
    ASSERT_TRUE(doc.pages[0].hasBbox);
    EXPECT_NEAR(doc.pages[0].bbox[0], 72.0, 1.0);
    EXPECT_NEAR(doc.pages[0].bbox[1], 698.0, 1.0);
    EXPECT_NEAR(doc.pages[0].bbox[2], 144.0, 1.0);
    EXPECT_NEAR(doc.pages[0].bbox[3], 770.0, 1.0);
    // MM_TEXT on the second page: units are printer pixels from the printable
    // corner (18, 36 pt); the line is 1/600 inch = 0.12 pt wide.
    ASSERT_TRUE(doc.pages[1].hasBbox);
    EXPECT_NEAR(doc.pages[1].bbox[0], 18.0, 1.0);
    EXPECT_NEAR(doc.pages[1].bbox[2], 18.0 + 144.0, 1.0);
    EXPECT_NEAR(doc.pages[1].bbox[3], 842.0 - 36.0 - 72.0, 1.0);
    EXPECT_NE(text.find("0.12 w"), std::string::npos);
}

TEST_F(SpoolTest, HugeDrawingIsBoundedByItsVisiblePart) {
    // Shapes reaching a billion printer pixels, one per page: each page's
    // bounding box, ours and the one Ghostscript measures, is the part of
    // the shape within the printable area (as on the DC, nothing reaches
    // the margins), to the point (ours in whole points).
    if (!TestSupport::ghostscriptInstalled()) {
        GTEST_SKIP() << "Ghostscript is not installed (Debian package ghostscript)";
    }
    const FontFamily family(u"DejaVu Sans");
    ASSERT_EQ(family.GetLastStatus(), Ok) << "fonts-dejavu-core must be installed";
    ASSERT_EQ(startDoc(u"huge", outputFile("huge.ps")), 1);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    const double w = GetDeviceCaps(dc, HORZRES), h = GetDeviceCaps(dc, VERTRES);
    const REAL r = 1e9f;
    const SolidBrush black(Color(255, 0, 0, 0));
    struct Scene {
        const char* name;
        std::function<void(Graphics&)> draw;
        double box[4]; // printer pixels of the printable area: x0 y0 x1 y1
    };
    const std::vector<Scene> scenes = {
        {"fill",
         [&](Graphics& g) { g.FillRectangle(&black, -r, 600.0f, 2.0f * r, 600.0f); },
         {0.0, 600.0, w, 1200.0}},
        {"ellipse",
         [&](Graphics& g) { g.FillEllipse(&black, -r, 600.0f, 2.0f * r, 600.0f); },
         {0.0, 600.0, w, 1200.0}},
        {"line",
         [&](Graphics& g) {
             const Pen pen(Color(255, 0, 0, 0), 20.0f);
             g.DrawLine(&pen, -r, 600.0f, r, 600.0f);
         },
         {0.0, 590.0, w, 610.0}},
        {"wide pen",
         [&](Graphics& g) {
             const Pen pen(Color(255, 0, 0, 0), r);
             g.TranslateTransform(0.0f, 600.0f);
             g.DrawLine(&pen, -r, 0.5f * r, r, 0.5f * r);
         },
         {0.0, 600.0, w, h}},
        {"clip",
         [&](Graphics& g) {
             g.SetClip(RectF(-r, 600.0f, 2.0f * r, 600.0f));
             g.FillRectangle(&black, 0.0f, 0.0f, 4000.0f, 4000.0f);
         },
         {0.0, 600.0, 4000.0, 1200.0}},
        {"path gradient",
         [&](Graphics& g) {
             GraphicsPath boundary;
             boundary.AddLine(-r, 1200.0f, r, 1200.0f);
             boundary.AddLine(r, 1200.0f, r, -r);
             boundary.AddLine(r, -r, -r, -r);
             boundary.CloseFigure();
             PathGradientBrush brush(&boundary);
             brush.SetCenterPoint(PointF(2000.0f, 600.0f));
             brush.SetCenterColor(Color(255, 0, 0, 0));
             const Color grey(255, 90, 90, 90);
             INT one = 1;
             brush.SetSurroundColors(&grey, &one);
             g.FillRectangle(&brush, 0.0f, 600.0f, 4000.0f, 1200.0f);
         },
         {0.0, 600.0, 4000.0, 1200.0}},
        {"image",
         [&](Graphics& g) {
             Bitmap image(2, 2, PixelFormat32bppARGB);
             for (INT y = 0; y < 2; ++y) {
                 for (INT x = 0; x < 2; ++x) {
                     image.SetPixel(x, y, Color(255, 0, 0, 0));
                 }
             }
             g.DrawImage(&image, RectF(-r, -r, 2.0f * r, 2.0f * r));
         },
         {0.0, 0.0, w, h}},
        // The left stem of an 'H' a million pixels per em high covers the
        // page: (w/2, h/2) lies 0.04 em inside it and 0.3 em up.
        {"text",
         [&](Graphics& g) {
             const Font font(&family, 1e6f, FontStyleRegular, UnitPixel);
             const PointF at(static_cast<REAL>(w / 2.0 - (201.0 / 2048.0 + 0.04) * 1e6),
                             static_cast<REAL>(h / 2.0 + 0.3e6));
             const UINT16 letter = 'H';
             g.DrawDriverString(&letter, 1, &font, &black, &at, DriverStringOptionsCmapLookup,
                                nullptr);
         },
         {0.0, 0.0, w, h}},
    };
    for (const Scene& scene : scenes) {
        ASSERT_GT(StartPage(dc), 0);
        {
            Graphics g(dc);
            scene.draw(g);
        }
        ASSERT_GT(EndPage(dc), 0);
    }
    ASSERT_GT(EndDoc(dc), 0);

    const double points = 72.0 / dpi;
    const double offX = GetDeviceCaps(dc, PHYSICALOFFSETX),
                 offY = GetDeviceCaps(dc, PHYSICALOFFSETY);
    const double paperHeight = GetDeviceCaps(dc, PHYSICALHEIGHT);
    const PostScriptDocument doc = parsePostScript(readFile(outputFile("huge.ps")));
    const TestSupport::MarkedBoxes marked =
        TestSupport::ghostscriptBoundingBoxes(outputFile("huge.ps"));
    ASSERT_TRUE(marked.error.empty()) << marked.error;
    ASSERT_EQ(doc.pages.size(), scenes.size());
    ASSERT_EQ(marked.pages.size(), scenes.size());
    for (size_t i = 0; i < scenes.size(); ++i) {
        const double* b = scenes[i].box;
        const double expected[4] = {(offX + b[0]) * points, (paperHeight - offY - b[3]) * points,
                                    (offX + b[2]) * points, (paperHeight - offY - b[1]) * points};
        ASSERT_TRUE(doc.pages[i].hasBbox) << scenes[i].name;
        for (int k = 0; k < 4; ++k) {
            // Whole points rounded outwards, from edges up to half a printer
            // pixel off the nominal ones (the pixel offset).
            EXPECT_NEAR(doc.pages[i].bbox[k], expected[k], 1.1) << scenes[i].name << " " << k;
            EXPECT_NEAR(marked.pages[i][static_cast<size_t>(k)], expected[k], 1.0)
                << scenes[i].name << " " << k << " (Ghostscript)";
        }
    }
}

TEST_F(SpoolTest, QueueJobHasItsNameCopiesAndPerPageSlots) {
    dm.dmCopies = 2;
    const int id = startDoc(u"Plenzo - PRN Export", "");
    ASSERT_GT(id, 0);
    printPages(dc, dm, std::initializer_list<PageCase>{kPages[0], kPages[1]});
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(EndDoc(dc), 0);
    ASSERT_EQ(server->waitForJob(id), "completed");
    bool listed = false;
    for (const auto& job : server->jobs()) {
        listed = listed || (job.id == id && job.name == "Plenzo - PRN Export");
    }
    EXPECT_TRUE(listed);
    // The spooler's filter made the copies and kept each page's slot and duplex.
    const PostScriptDocument doc =
        parsePostScript(readFile(server->outputOf(TestSupport::CupsTestServer::PrinterQueue)));
    ASSERT_EQ(doc.pages.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const PageCase& p = kPages[i % 2];
        EXPECT_EQ(doc.pages[i].feature("*InputSlot"), p.inputSlot) << i;
        EXPECT_EQ(doc.pages[i].feature("*Duplex"), p.duplexChoice) << i;
        EXPECT_EQ(doc.pages[i].mediaWidth, p.mediaWidth) << i;
    }
    const std::string log = server->pageLog();
    EXPECT_NE(log.find(" " + std::to_string(id) + " "), std::string::npos);
    EXPECT_NE(log.find("Plenzo - PRN Export"), std::string::npos);
}

struct CopiesCase {
    const char* name;
    struct Page {
        short copies;
        bool collate;
        short duplex = DMDUP_SIMPLEX;
    };
    std::vector<Page> pages;
    const char* sheets; // what the printed file gives, a letter per page drawn
    // What the queue's device gets: the test printer makes no copies itself
    // (*cupsManualCopies), and for such a printer the spooler collates.
    const char* spooled;
};

const CopiesCase kCopies[] = {
    {"one copy", {{1, true}, {1, false}}, "AB", "AB"},
    {"three collated", {{3, true}, {3, true}}, "ABABAB", "ABABAB"},
    {"three uncollated", {{3, false}, {3, false}}, "AAABBB", "ABABAB"},
    {"uncollated then one", {{2, false}, {1, false}, {1, true}}, "AABC", "AABC"},
    {"a collated run, then uncollated", {{2, true}, {2, true}, {3, false}}, "ABABCCC", "ABABCCC"},
    {"one, then a collated run", {{1, true}, {2, true}, {2, true}}, "ABCBC", "ABCBC"},
    // Each copy of a two-sided run starts on a sheet of its own: a blank page
    // ("D") after an odd number of pages.
    {"two-sided, three pages collated",
     {{2, true, DMDUP_VERTICAL}, {2, true, DMDUP_VERTICAL}, {2, true, DMDUP_VERTICAL}},
     "ABCDABC",
     "ABCDABC"},
    // Repeated faces of one uncollated page would print on each other's
    // backs: the spooler's copies of a two-sided page are collated.
    {"two-sided uncollated, then one",
     {{2, false, DMDUP_VERTICAL}, {1, false, DMDUP_VERTICAL}},
     "AAB",
     "ABAC"},
};

TEST_F(SpoolTest, OutputFilePrintsTheCopiesOfEveryPage) {
    if (!TestSupport::ghostscriptInstalled()) {
        GTEST_SKIP() << "Ghostscript is not installed (Debian package ghostscript)";
    }
    for (const CopiesCase& c : kCopies) {
        SCOPED_TRACE(c.name);
        const std::string path = outputFile(std::string(c.name) + ".ps");
        ASSERT_EQ(startDoc(u"copies", path), 1);
        for (std::size_t i = 0; i < c.pages.size(); ++i) {
            printPage(static_cast<int>(i), c.pages[i].copies, c.pages[i].collate,
                      c.pages[i].duplex);
        }
        ASSERT_GT(EndDoc(dc), 0);
        EXPECT_EQ(sheetsOf(path), c.sheets);
        // The DSC structure counts the pages written, each copy of a
        // collated run being a page of its own.
        const std::string text = readFile(path);
        const std::size_t pages = parsePostScript(text).pages.size();
        EXPECT_NE(text.find("%%Pages: " + std::to_string(pages) + "\n"), std::string::npos);
    }
}

TEST_F(SpoolTest, QueueJobPrintsItsCopiesOnce) {
    if (!TestSupport::ghostscriptInstalled()) {
        GTEST_SKIP() << "Ghostscript is not installed (Debian package ghostscript)";
    }
    for (const CopiesCase& c : kCopies) {
        SCOPED_TRACE(c.name);
        const int id = startDoc(u"copies", "");
        ASSERT_GT(id, 0);
        for (std::size_t i = 0; i < c.pages.size(); ++i) {
            printPage(static_cast<int>(i), c.pages[i].copies, c.pages[i].collate,
                      c.pages[i].duplex);
        }
        ASSERT_GT(EndDoc(dc), 0);
        ASSERT_EQ(server->waitForJob(id), "completed");
        EXPECT_EQ(sheetsOf(server->outputOf(TestSupport::CupsTestServer::PrinterQueue)), c.spooled);
    }
}

TEST_F(SpoolTest, RejectingQueueFailsTheDocumentStart) {
    HDC refusing = CreateDCW(nullptr, rejecting.c_str(), nullptr, nullptr);
    ASSERT_NE(refusing, nullptr);
    DOCINFOW info{};
    info.cbSize = sizeof info;
    info.lpszDocName = u"refused";
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(StartDocW(refusing, &info), SP_ERROR);
    EXPECT_EQ(GetLastError(), ERROR_NOT_READY);
    EXPECT_EQ(StartPage(refusing), SP_ERROR);
    DeleteDC(refusing);
}

TEST_F(SpoolTest, RefusedSettingsStopThePageAndAnEmptyDocumentLeavesNoFile) {
    const std::string path = outputFile("refused.ps");
    ASSERT_EQ(startDoc(u"refused", path), 1);
    DEVMODEW bad = dm;
    bad.dmDefaultSource = DMBIN_MIDDLE; // no such slot
    EXPECT_EQ(ResetDCW(dc, &bad), nullptr);
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(StartPage(dc), SP_ERROR);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_GT(EndDoc(dc), 0);
    EXPECT_FALSE(std::filesystem::exists(path));

    DOCINFOW tooSmall{};
    tooSmall.cbSize = 19;
    EXPECT_EQ(StartDocW(dc, &tooSmall), SP_ERROR);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(startDoc(u"nowhere", "/no/such/folder/out.ps"), SP_ERROR);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

} // namespace
} // namespace PlatformTests
