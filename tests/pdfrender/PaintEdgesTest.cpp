// Where thin strokes and strongly stretched images end: the dash period of a
// stroke thinner than a device pixel, and the edges of images drawn as rules.
#include "CairoReference.h"
#include "RenderFixture.h"

#include "PdfWriter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace PdfRenderTests {
namespace {

// A page of width x height points with the content stream and resources.
std::string onePage(int width, int height, const std::string& content,
                    const std::string& resources = "<< >>",
                    const std::vector<std::string>& objects = {}) {
    Samples::PdfWriter w;
    for (const std::string& body : objects) {
        w.object(body);
    }
    const int contents = w.stream("", content);
    const int pages = w.reserve();
    const int page =
        w.object("<< /Type /Page /Parent " + std::to_string(pages) + " 0 R /MediaBox [0 0 " +
                 std::to_string(width) + " " + std::to_string(height) + "] /Resources " +
                 resources + " /Contents " + std::to_string(contents) + " 0 R >>");
    w.object("<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>", pages);
    return w.finish(w.object("<< /Type /Catalog /Pages " + std::to_string(pages) + " 0 R >>"));
}

std::optional<Raster> render(const std::string& pdf, int dpi, const std::string& folder,
                             const std::string& name) {
    writeBytes(folder + "/" + name + ".pdf", pdf);
    const ToolResult run = runTool({"-r", std::to_string(dpi), "-singlefile",
                                    folder + "/" + name + ".pdf", folder + "/" + name});
    EXPECT_TRUE(run.exited && run.exitCode == 0) << run.output;
    return readPng(folder + "/" + name + ".png");
}

bool inked(const Raster& page, int x, int y) {
    return onWhite(page.pixel(x, y), 8) < 160;
}

// The number of separate inked runs along the row that is inked most often.
int dashesOnDarkestRow(const Raster& page) {
    int best = 0;
    for (int y = 0; y < page.height; ++y) {
        int runs = 0;
        for (int x = 0; x < page.width; ++x) {
            if (inked(page, x, y) && (x == 0 || !inked(page, x - 1, y))) {
                ++runs;
            }
        }
        best = std::max(best, runs);
    }
    return best;
}

TEST(ThinDashes, KeepThePeriodOfTheDocumentAtEveryWidth) {
    // A 180 pt line dashed [2.99 2.99]: 30 periods of 5.98 pt, whatever its
    // width. Under a device pixel the platform draws the pen one pixel wide.
    const std::string folder = scratchFolder("thin-dashes");
    for (const double width : {0.0, 0.2, 0.4, 0.7, 1.5}) {
        for (const int dpi : {96, 150}) {
            char content[128];
            std::snprintf(content, sizeof content,
                          "0 G %.2f w [2.99 2.99] 0 d 10 20 m 189.4 20 l S", width);
            const std::optional<Raster> page = render(
                onePage(200, 40, content), dpi, folder,
                "w" + std::to_string(static_cast<int>(width * 10)) + "-" + std::to_string(dpi));
            ASSERT_TRUE(page);
            EXPECT_NEAR(dashesOnDarkestRow(*page), 30, 1) << width << " pt at " << dpi << " dpi";
        }
    }
}

TEST(ThinStrokes, RulesBecomeOneSharpPixelOnThePixelTheyCross) {
    // 0.4 pt rules, horizontal and vertical, at positions that fall on
    // different fractions of a pixel: each is one fully inked pixel wide, on
    // the pixel its centre line crosses (as Poppler's cairo output adjusts
    // strokes no wider than a pixel); a wide rule keeps its own width.
    const double positions[] = {10.0, 20.2, 30.45, 40.7, 50.9, 61.1};
    std::string content = "0 G 0.4 w";
    for (const double p : positions) {
        char segment[96];
        std::snprintf(segment, sizeof segment, " %.2f 5 m %.2f 75 l %d %.2f m %d %.2f l", p, p, 80,
                      p, 150, p);
        content += segment;
    }
    content += " S";
    const std::string folder = scratchFolder("thin-strokes");
    for (const int dpi : {96, 150}) {
        const std::optional<Raster> page =
            render(onePage(160, 80, content), dpi, folder, "rules-" + std::to_string(dpi));
        ASSERT_TRUE(page);
        const double k = dpi / 72.0;
        for (const double p : positions) {
            // The vertical rule at x = p along the row at y = 40 pt.
            const int row = static_cast<int>((80 - 40) * k);
            const int column = static_cast<int>(std::floor(p * k));
            EXPECT_TRUE(pixelIs(*page, column, row, 0x000000, 40)) << p << " at " << dpi;
            EXPECT_TRUE(pixelIs(*page, column - 1, row, 0xFFFFFF, 40)) << p << " at " << dpi;
            EXPECT_TRUE(pixelIs(*page, column + 1, row, 0xFFFFFF, 40)) << p << " at " << dpi;
            // The horizontal rule at y = p along the column at x = 115 pt.
            const int x = static_cast<int>(115 * k);
            const int y = static_cast<int>(std::floor((80 - p) * k));
            EXPECT_TRUE(pixelIs(*page, x, y, 0x000000, 40)) << p << " at " << dpi;
            EXPECT_TRUE(pixelIs(*page, x, y - 1, 0xFFFFFF, 40)) << p << " at " << dpi;
            EXPECT_TRUE(pixelIs(*page, x, y + 1, 0xFFFFFF, 40)) << p << " at " << dpi;
        }
    }
}

TEST(ThinStrokes, StayWhereTheyAreAfterATransformThatARestoreUndid) {
    // Poppler's cairo output decides whether thin strokes move to pixel
    // centres when the line width or the transform changes, and a restore
    // does not bring that decision back: after "q 10 0 0 10 0 0 cm Q" (text
    // blocks in xfig's output do this) 0.36 px rules are widened to one
    // pixel but stay where they are, spread over the two pixels they cross.
    const std::string reference = pdftocairo();
    if (reference.empty()) {
        GTEST_SKIP() << "pdftocairo (poppler-utils) is not installed";
    }
    std::string rules;
    for (int i = 0; i < 6; ++i) {
        const int x = 100 + i * 97; // tenths of a point: every fraction of a pixel
        rules += " " + std::to_string(x) + " 100 m " + std::to_string(x) + " 600 l S";
    }
    const std::string folder = scratchFolder("thin-strokes-after-restore");
    const struct {
        const char* name;
        std::string content;
    } cases[] = {
        {"aligned", "0.1 0 0 0.1 0 0 cm 0 G 2.7 w" + rules},
        {"after-restore", "0.1 0 0 0.1 0 0 cm 0 G 2.7 w q 10 0 0 10 0 0 cm Q" + rules},
        {"width-again", "0.1 0 0 0.1 0 0 cm 0 G 2.7 w q 10 0 0 10 0 0 cm Q 2.7 w" + rules},
    };
    for (const auto& c : cases) {
        writeBytes(folder + "/" + c.name + ".pdf", onePage(72, 72, c.content));
        Raster mine, theirs;
        ASSERT_TRUE(
            renderBoth(folder + "/" + c.name + ".pdf", 1, 96, folder, c.name, mine, theirs));
        ASSERT_EQ(mine.width, theirs.width);
        const int row = mine.height / 2;
        for (int x = 0; x < mine.width; ++x) {
            EXPECT_NEAR(inkIn(mine, x, row, x + 1, row + 1), inkIn(theirs, x, row, x + 1, row + 1),
                        40.0)
                << c.name << " column " << x;
        }
        // Every rule carries one pixel's worth of ink, sharp or spread.
        EXPECT_NEAR(inkIn(mine, 0, row, mine.width, row + 1), 6 * 255.0, 6 * 20.0) << c.name;
    }
}

struct StretchCase {
    const char* name;
    std::string content;
    std::vector<std::string> objects;
    std::string resources;
};

TEST(StretchedImages, StopAtTheEdgesOfTheirDestination) {
    // Each image is drawn into the rule from x 50 to 250 pt, 0.4 pt high
    // (and a 6 pt high bar below it): nothing may be painted left or right
    // of it, and it must reach both ends.
    const std::string place = "q 200 0 0 0.4 50 100 cm ";
    const std::string bar = "q 200 0 0 6 50 50 cm ";
    const StretchCase cases[] = {
        {"stencil",
         "0 0 1 rg " + place + "BI /IM true /W 1 /H 1 /BPC 1 ID \x3F EI Q " + bar +
             "BI /IM true /W 2 /H 1 /BPC 1 ID \x3F EI Q",
         {},
         "<< >>"},
        {"image",
         place + "BI /W 1 /H 1 /BPC 8 /CS /RGB ID \x20\x40\xC0 EI Q " + bar +
             "BI /W 2 /H 1 /BPC 8 /CS /RGB ID \x20\x40\xC0\x20\x40\xC0 EI Q",
         {},
         "<< >>"},
        {"soft-masked image",
         place + "/Im1 Do Q " + bar + "/Im1 Do Q",
         {"<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace "
          "/DeviceGray /Length 1 >>\nstream\n\xC0\nendstream",
          "<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace "
          "/DeviceRGB /SMask 1 0 R /Length 3 >>\nstream\n\x20\x40\xC0\nendstream"},
         "<< /XObject << /Im1 2 0 R >> >>"},
    };
    const std::string folder = scratchFolder("stretched-images");
    for (const StretchCase& c : cases) {
        for (const int dpi : {96, 300}) {
            const std::optional<Raster> page =
                render(onePage(300, 200, c.content, c.resources, c.objects), dpi, folder,
                       std::string(c.name == std::string("stencil") ? "stencil" : "img") +
                           std::to_string(c.objects.size()) + "-" + std::to_string(dpi));
            ASSERT_TRUE(page) << c.name;
            const double k = dpi / 72.0;
            const int left = static_cast<int>(std::floor(50 * k));
            const int right = static_cast<int>(std::ceil(250 * k));
            for (const double yPt : {100.2, 53.0}) {
                const int y = static_cast<int>((200 - yPt) * k);
                int first = -1;
                int last = -1;
                for (int x = 0; x < page->width; ++x) {
                    if (onWhite(page->pixel(x, y), 16) < 250) {
                        first = first < 0 ? x : first;
                        last = x;
                    }
                }
                EXPECT_GE(first, left - 1) << c.name << " at " << dpi << " dpi, y " << yPt;
                EXPECT_LE(first, left + 1) << c.name << " at " << dpi << " dpi, y " << yPt;
                EXPECT_LE(last, right) << c.name << " at " << dpi << " dpi, y " << yPt;
                EXPECT_GE(last, right - 2) << c.name << " at " << dpi << " dpi, y " << yPt;
            }
        }
    }
}

} // namespace
} // namespace PdfRenderTests
