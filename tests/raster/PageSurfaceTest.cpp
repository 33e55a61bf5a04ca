// The page bitmap: its pixel size from page size, resolution and zoom, its
// background, and the anti-aliasing choice, read back from the written PNG.
#include "Core/Messages.h"
#include "Drawing/Brush.h"
#include "Drawing/Color.h"
#include "Drawing/Path.h"
#include "platform/Gdiplus.h"
#include "raster/RasterTestSupport.h"

#include <cmath>
#include <optional>
#include <set>
#include <string>

namespace RasterTests {
namespace {

// Exposes the surface, so that the modes set on it can be read back.
class InspectableContext : public BitmapOutputContext {
public:
    using BitmapOutputContext::BitmapOutputContext;
    // Dereferences graphics, so a page must have been started; the tests call it while the page is
    // still open.
    Gdiplus::Graphics& surface() { return *graphics; }
    // Hands out a plain pointer without ownership. It can be read after endPage too, which the
    // buffer tests below depend on.
    Gdiplus::Bitmap* page() const { return pageBitmap.get(); }
};

// Page units are 1/96 inch, so a side in pixels is its length * dpi / 96 * zoom / 100, cut to a
// whole number. A height of 100 at 144 dpi and zoom 75 gives 100 * 1.5 * 0.75 = 112.5, hence 112.
struct SizeCase {
    float width, height; // page units
    float dpiX, dpiY, zoom;
    int pixelsX, pixelsY;
};

// Pixels per metre of a resolution, as PNG's pHYs chunk holds it.
double perMetre(float dpi) {
    // An inch is 0.0254 m, so 96 dpi gives about 3779.5. The PNG stores a whole number, which is
    // why the comparison allows a difference of 1.
    return static_cast<double>(dpi) / 0.0254;
}

TEST(PageSurface, PixelSizeFollowsResolutionAndZoomAndTheDrawingScalesWithIt) {
    const SizeCase cases[] = {
        {816.0f, 1056.0f, 96.0f, 96.0f, 100.0f, 816, 1056},    // letter at screen size
        {816.0f, 1056.0f, 192.0f, 192.0f, 100.0f, 1632, 2112}, // twice the resolution
        {816.0f, 1056.0f, 96.0f, 96.0f, 50.0f, 408, 528},      // half the zoom
        {100.9f, 20.0f, 96.0f, 96.0f, 100.0f, 100, 20},        // 100.9 pixels truncate
        {96.0f, 48.0f, 300.0f, 150.0f, 100.0f, 300, 75},       // one inch at 300 x 150 dpi
        {200.0f, 100.0f, 144.0f, 144.0f, 75.0f, 225, 112},     // 112.5 pixels truncate
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at " << c.dpiX << " x "
                                        << c.dpiY << " dpi, zoom " << c.zoom);
        auto properties = crispProperties();
        properties.resolutionX = c.dpiX;
        properties.resolutionY = c.dpiY;
        properties.zoom = c.zoom;
        const auto stream = newStream();
        SmartPtr<BitmapOutputContext> context(
            new BitmapOutputContext("image/png", stream, properties, -1));
        // A square over the middle half of the page, in page units.
        drawPage(*context, c.width, c.height, [&](Drawing::IOutputContext& page) {
            fillRect(page, c.width / 4.0f, c.height / 4.0f, c.width / 2.0f, c.height / 2.0f);
        });
        // The context reports the resolution it was given, not one multiplied by the zoom: at zoom
        // 50 it is still 96.
        EXPECT_EQ(context->getDpiX(), c.dpiX);
        EXPECT_EQ(context->getDpiY(), c.dpiY);

        const auto png = decodePng(bytesOf(stream));
        ASSERT_TRUE(png);
        EXPECT_EQ(png->width, c.pixelsX);
        EXPECT_EQ(png->height, c.pixelsY);
        // The square maps onto the middle half of the bitmap.
        const double zoom = static_cast<double>(c.zoom) / 100.0;
        // Recomputed here from the inputs instead of from the bitmap size, because truncation
        // would distort it: 100.9 units at scale 1 make 100 pixels, but the drawing still scales
        // by exactly 1.
        const double scaleX = static_cast<double>(c.dpiX) / 96.0 * zoom;
        const double scaleY = static_cast<double>(c.dpiY) / 96.0 * zoom;
        const double width = static_cast<double>(c.width);
        const double height = static_cast<double>(c.height);
        // In the case of 300 x 150 dpi the square's left edge is 24 * 3.125 = 75, and its top edge
        // 12 * 1.5625 = 18.75, rounded to 19. Edges may fall between pixels, so the probes below
        // keep a pixel or more away from them.
        const int left = static_cast<int>(std::lround(width / 4.0 * scaleX));
        const int top = static_cast<int>(std::lround(height / 4.0 * scaleY));
        const int right = static_cast<int>(std::lround(width * 3.0 / 4.0 * scaleX));
        const int bottom = static_cast<int>(std::lround(height * 3.0 / 4.0 * scaleY));
        EXPECT_EQ(png->pixel(left + 1, top + 1), kRed);
        EXPECT_EQ(png->pixel(right - 2, bottom - 2), kRed);
        // The probes outside lie left, right and below, so both a shifted and a wrongly scaled
        // square are noticed.
        EXPECT_EQ(png->pixel(left - 2, top + 1), kWhite);
        EXPECT_EQ(png->pixel(right + 1, bottom - 2), kWhite);
        EXPECT_EQ(png->pixel(right - 2, bottom + 1), kWhite);
        EXPECT_EQ(png->pixel(0, 0), kWhite);

        const auto density = pngDensity(bytesOf(stream));
        ASSERT_TRUE(density);
        // Unit 1 in a pHYs chunk means the metre. The density follows the resolution alone: the
        // case at zoom 50 has half the pixels but the same density as the one at zoom 100.
        EXPECT_EQ(density->unit, 1);
        EXPECT_NEAR(density->x, perMetre(c.dpiX), 1.0);
        EXPECT_NEAR(density->y, perMetre(c.dpiY), 1.0);
    }
}

// A square from 100 with side 200 covers pixels 100 to 299. Pixels 99 and 300 must be pure white,
// so an edge that is off by one or blended fails on whichever side it occurs.
TEST(PageSurface, SquareEdgesLandOnWholePixels) {
    const auto stream = newStream();
    SmartPtr<BitmapOutputContext> context(
        new BitmapOutputContext("image/png", stream, crispProperties(), -1));
    drawPage(*context, 816.0f, 1056.0f,
             [](Drawing::IOutputContext& page) { fillRect(page, 100.0f, 100.0f, 200.0f, 200.0f); });
    // Saved ahead of the assertions, since a failed ASSERT leaves the test at once.
    saveOutput("red-square-page.png", bytesOf(stream));
    const auto png = decodePng(bytesOf(stream));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->pixel(100, 100), kRed);
    EXPECT_EQ(png->pixel(299, 299), kRed);
    EXPECT_EQ(png->pixel(99, 150), kWhite);
    EXPECT_EQ(png->pixel(300, 150), kWhite);
    EXPECT_EQ(png->pixel(150, 99), kWhite);
    EXPECT_EQ(png->pixel(150, 300), kWhite);
}

TEST(PageSurface, BackgroundIsOpaqueWhiteOrTransparentBlack) {
    for (const bool transparent : {false, true}) {
        SCOPED_TRACE(transparent ? "transparent" : "opaque");
        auto properties = crispProperties();
        properties.transparentBackground = transparent;
        const auto stream = newStream();
        SmartPtr<BitmapOutputContext> context(
            new BitmapOutputContext("image/png", stream, properties, -1));
        drawPage(*context, 40.0f, 30.0f,
                 [](Drawing::IOutputContext& page) { fillRect(page, 10.0f, 10.0f, 10.0f, 10.0f); });
        const auto png = decodePng(bytesOf(stream));
        ASSERT_TRUE(png);
        EXPECT_EQ(png->pixel(2, 2), transparent ? kTransparent : kWhite);
        // The last pixel of the 40 x 30 bitmap, which shows that the background reaches the far
        // corner.
        EXPECT_EQ(png->pixel(39, 29), transparent ? kTransparent : kWhite);
        // What is drawn stays opaque red on either background.
        EXPECT_EQ(png->pixel(15, 15), kRed);
    }
}

TEST(PageSurface, UnusablePageSizesDrawNothingAndFailAtWriting) {
    // Zero, negative, not a number, both sides too large, one side too large, and half a pixel,
    // which truncates to 0. None of them gives a usable bitmap.
    const float sizes[][2] = {{0.0f, 10.0f}, {-10.0f, 10.0f}, {10.0f, std::nanf("")},
                              {1e9f, 1e9f},  {10.0f, 1e30f},  {0.5f, 0.5f}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size[0] << " x " << size[1]);
        const auto stream = newStream();
        SmartPtr<BitmapOutputContext> context(
            new BitmapOutputContext("image/png", stream, crispProperties(), -1));
        // Outside raisedBy on purpose: starting such a page and drawing on it must pass without an
        // exception, and the failure is reported by endPage.
        context->startPage(Drawing::SizeF(size[0], size[1]));
        fillRect(*context, 0.0f, 0.0f, 5.0f, 5.0f);
        const Core::Exception raised = raisedBy([&] { context->endPage(); });
        EXPECT_EQ(raised.getMessageNumber(), Core::Messages::ImageSaveFailed);
        // The failed page leaves no partial image behind.
        EXPECT_EQ(stream->length(), 0);
    }
}

// A page beyond the platform's largest bitmap still fails with 36009 when it
// is written, and the log says why: its pixel size and the limit. A page at
// the limit is written without a word.
TEST(PageSurface, APageBeyondTheLargestBitmapSideFailsAndTheLogSaysWhy) {
    struct Case {
        float width, height, dpi; // page units are 1/96 inch
        const char* pixelSize;    // as the warning states it; null: written
    };
    // The receipt is 288 * 300 / 96 = 900 pixels wide and 11040 * 300 / 96 = 34500 high. The last
    // two cases stand on either side of the limit: 32768 fails, 32767 is written.
    const Case cases[] = {
        {288.0f, 11040.0f, 300.0f, "900 x 34500"}, // a 3 in x 115 in receipt
        {40000.0f, 8.0f, 96.0f, "40000 x 8"},
        {32768.0f, 8.0f, 96.0f, "32768 x 8"},
        {32767.0f, 8.0f, 96.0f, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at " << c.dpi);
        auto properties = crispProperties();
        properties.resolutionX = c.dpi;
        properties.resolutionY = c.dpi;
        const auto stream = newStream();
        SmartPtr<BitmapOutputContext> context(
            new BitmapOutputContext("image/png", stream, properties, -1));
        // A fresh capture for each case, so that the count of warnings below belongs to one page.
        const LogCapture log;
        const Core::Exception raised = raisedBy([&] { drawPage(*context, c.width, c.height); });
        const auto warnings = log.lines(Core::Log::Warning);
        if (c.pixelSize == nullptr) {
            // raisedBy yields message number 0 when nothing was thrown.
            EXPECT_EQ(raised.getMessageNumber(), 0);
            EXPECT_TRUE(warnings.empty());
            EXPECT_GT(stream->length(), 0);
            continue;
        }
        EXPECT_EQ(raised.getMessageNumber(), Core::Messages::ImageSaveFailed);
        EXPECT_EQ(stream->length(), 0);
        // Exactly one warning per page, and it must exist before its text is read.
        ASSERT_EQ(warnings.size(), 1u);
        const std::string& text = warnings[0];
        // Searches for the numbers instead of comparing the whole text, so the wording of the
        // message may change.
        EXPECT_NE(text.find(c.pixelSize), std::string::npos) << text;
        EXPECT_NE(text.find("32767"), std::string::npos) << text;
    }
}

// The page of 816 x 1056 is fine at 96 dpi and zoom 100, as the first test shows, so the failure
// comes from the resolution or the zoom. The zoom of 1e12 asks for a width of 8.16e12 pixels, far
// beyond the range of an int.
TEST(PageSurface, AbsurdResolutionOrZoomMakesNoBitmap) {
    struct Case {
        float dpi, zoom;
    };
    const Case cases[] = {
        {0.0f, 100.0f}, {-96.0f, 100.0f}, {96.0f, 0.0f}, {std::nanf(""), 100.0f}, {96.0f, 1e12f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dpi << " dpi, zoom " << c.zoom);
        auto properties = crispProperties();
        properties.resolutionX = c.dpi;
        properties.resolutionY = c.dpi;
        properties.zoom = c.zoom;
        const auto stream = newStream();
        SmartPtr<BitmapOutputContext> context(
            new BitmapOutputContext("image/png", stream, properties, -1));
        const Core::Exception raised = raisedBy([&] { drawPage(*context, 816.0f, 1056.0f); });
        EXPECT_EQ(raised.getMessageNumber(), Core::Messages::ImageSaveFailed);
        EXPECT_EQ(stream->length(), 0);
    }
}

// A property of 1 or 2 decides by itself; 0 leaves the choice to the configuration. Its value is
// compared without regard to case, and an unknown word such as "Fast" has the same result as no
// entry at all. The text rendering hint serves as the witness, because it differs for the three
// outcomes.
TEST(PageSurface, AntiAliasingComesFromThePropertiesElseFromTheConfiguration) {
    struct Case {
        int property;       // value of the properties' smoothing
        const char* config; // "ImageOutputSmoothing", or null for none
        Gdiplus::TextRenderingHint hint;
    };
    const Case cases[] = {
        {2, nullptr, Gdiplus::TextRenderingHintAntiAlias},
        {1, "Smooth", Gdiplus::TextRenderingHintClearTypeGridFit}, // the property wins
        {0, "SMOOTH", Gdiplus::TextRenderingHintAntiAlias},
        {0, "none", Gdiplus::TextRenderingHintClearTypeGridFit},
        {0, "Fast", Gdiplus::TextRenderingHintSystemDefault},
        {0, nullptr, Gdiplus::TextRenderingHintSystemDefault},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.property << " / " << (c.config ? c.config : "-"));
        // Filled only when the case has a configuration value, and destroyed at the end of the
        // iteration, so an entry cannot reach into the cases that expect none.
        std::optional<ConfigValue> config;
        if (c.config != nullptr) {
            config.emplace("ImageOutputSmoothing", c.config);
        }
        // Plain properties instead of crispProperties, so that the smoothing value is set here and
        // nowhere else.
        Drawing::ImageEncodingProperties properties;
        properties.smoothing.value = c.property;
        SmartPtr<InspectableContext> context(
            new InspectableContext("image/png", newStream(), properties, -1));
        // The page is deliberately left open: the hint is read from the drawing surface while it
        // is in use.
        context->startPage(Drawing::SizeF(10.0f, 10.0f));
        EXPECT_EQ(context->surface().GetTextRenderingHint(), c.hint);
    }
}

// Both pages belong to one context. If the setting were kept from construction or from the first
// page, the second page would still be smoothed.
TEST(PageSurface, TheConfigurationIsReadAgainForEveryPage) {
    SmartPtr<InspectableContext> context(
        new InspectableContext("image/png", newStream(), Drawing::ImageEncodingProperties(), -1));
    {
        // Lives for the first page alone; the block ends before the second value is set, so the
        // two entries never overlap.
        const ConfigValue config("ImageOutputSmoothing", "Smooth");
        drawPage(*context, 10.0f, 10.0f);
    }
    const ConfigValue config("ImageOutputSmoothing", "None");
    context->startPage(Drawing::SizeF(10.0f, 10.0f));
    EXPECT_EQ(context->surface().GetSmoothingMode(), Gdiplus::SmoothingModeNone);
}

TEST(PageSurface, AntiAliasingShowsInThePixels) {
    // A triangle: its diagonal edge is blended only when anti-aliased.
    const auto distinctColors = [](int smoothing) {
        Drawing::ImageEncodingProperties properties;
        properties.smoothing.value = smoothing;
        const auto stream = newStream();
        SmartPtr<BitmapOutputContext> context(
            new BitmapOutputContext("image/png", stream, properties, -1));
        drawPage(*context, 40.0f, 40.0f, [](Drawing::IOutputContext& page) {
            page.setFill(SmartPtr<Drawing::Brush>(new Drawing::SolidColorBrush(
                SmartPtr<Drawing::Color>(new Drawing::RGBColor(255, 0, 0)))));
            SmartPtr<Drawing::Path> path(new Drawing::Path());
            // The left side is vertical on a whole pixel, while the sides to and from (38, 9) are
            // slanted. Those two supply the blended pixels.
            path->moveTo(2.0f, 2.0f).lineTo(38.0f, 9.0f).lineTo(2.0f, 38.0f).close();
            page.drawPath(path);
        });
        const auto png = decodePng(bytesOf(stream));
        // Counts the different pixel values of the page. Without anti-aliasing just the background
        // and the fill remain, hence 2; blending along the slanted sides adds shades between them.
        std::set<std::uint32_t> colors(png->argb.begin(), png->argb.end());
        return colors.size();
    };
    EXPECT_EQ(distinctColors(Drawing::DrawingProperty::AntiAliasingOff), 2u);
    EXPECT_GT(distinctColors(Drawing::DrawingProperty::AntiAliasingOn), 4u);
}

// The values 0, 1 and 2 are covered above, so 3 is the first one past them. The constructor
// accepts it, and the error appears when startPage sets up the surface.
TEST(PageSurface, AnAntiAliasingValueOutsideTheTableFailsAtStartPage) {
    Drawing::ImageEncodingProperties properties;
    properties.smoothing.value = 3;
    SmartPtr<BitmapOutputContext> context(
        new BitmapOutputContext("image/png", newStream(), properties, -1));
    EXPECT_THROW(context->startPage(Drawing::SizeF(10.0f, 10.0f)), Core::UnreacheableCodeException);
}

TEST(PageSurface, ACopyDrawsOnTheSamePageAndWritesToTheSameStream) {
    const auto stream = newStream();
    SmartPtr<BitmapOutputContext> context(
        new BitmapOutputContext("image/png", stream, crispProperties(), -1));
    context->startPage(Drawing::SizeF(40.0f, 30.0f));
    // Copied in the middle of a page: the copy refers to the same bitmap and stream, so what it
    // draws must show up in the page that the original writes.
    SmartPtr<BitmapOutputContext> copy(new BitmapOutputContext(*context));
    EXPECT_EQ(copy->getBitmapStream().get(), stream.get());
    fillRect(*copy, 10.0f, 10.0f, 10.0f, 10.0f);
    // The copy goes before the page ends. Its destruction must neither finish the page nor take
    // away the bitmap that the original still needs.
    copy.reset();
    context->endPage();
    const auto png = decodePng(bytesOf(stream));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->pixel(15, 15), kRed);
}

TEST(PageSurface, DrawingStateCarriesOverToTheNextPage) {
    const auto stream = newStream();
    SmartPtr<BitmapOutputContext> context(
        new BitmapOutputContext("image/png", stream, crispProperties(), -1));
    drawPage(*context, 20.0f, 20.0f,
             [](Drawing::IOutputContext& page) { fillRect(page, 0.0f, 0.0f, 1.0f, 1.0f); });
    // The second page is new and white, painted with the fill of the first.
    context->startPage(Drawing::SizeF(20.0f, 20.0f));
    // The path is drawn directly, without setting a fill. The helper fillRect works with a color
    // of its own and would hide whether the red fill of the first page is still in force.
    SmartPtr<Drawing::Path> path(new Drawing::Path());
    path->moveTo(5.0f, 5.0f).lineTo(10.0f, 5.0f).lineTo(10.0f, 10.0f).lineTo(5.0f, 10.0f).close();
    context->drawPath(path);
    context->endPage();
    const auto pngs = splitPngs(bytesOf(stream));
    ASSERT_EQ(pngs.size(), 2u);
    const auto second = decodePng(pngs[1]);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->pixel(0, 0), kWhite);
    // Inside the second square, which spans 5 to 10. The corner checked above it was red on the
    // first page, so white there shows that pixels do not carry over although the fill does.
    EXPECT_EQ(second->pixel(7, 7), kRed);
}

// One page buffer serves a document whose pages have one size: every page
// still starts blank, and a buffer that a copy of the context still holds is
// never painted over.
TEST(PageSurface, PagesOfOneSizeReuseTheBufferAndStillStartBlank) {
    for (const bool transparent : {false, true}) {
        SCOPED_TRACE(transparent ? "transparent" : "opaque");
        auto properties = crispProperties();
        properties.transparentBackground = transparent;
        const auto stream = newStream();
        SmartPtr<InspectableContext> context(
            new InspectableContext("image/png", stream, properties, -1));
        // Painted red up to the edges, so any part of the buffer that is not cleared for the next
        // page shows up as red.
        drawPage(*context, 40.0f, 30.0f,
                 [](Drawing::IOutputContext& page) { fillRect(page, 0.0f, 0.0f, 40.0f, 30.0f); });
        const Gdiplus::Bitmap* first = context->page();
        drawPage(*context, 40.0f, 30.0f, [](Drawing::IOutputContext&) {});
        // The same address after a second page of the same size: the bitmap was cleared and used
        // again, not replaced.
        EXPECT_EQ(context->page(), first);
        // 30 x 40 has as many pixels as 40 x 30. A reuse decided by the pixel count would wrongly
        // keep the old bitmap, so width and height must both match.
        drawPage(*context, 30.0f, 40.0f, [](Drawing::IOutputContext&) {});
        // A new bitmap of the new size (the allocator may well give it the
        // old one's address, so the size is what shows it).
        ASSERT_NE(context->page(), nullptr);
        EXPECT_EQ(context->page()->GetWidth(), 30u);
        EXPECT_EQ(context->page()->GetHeight(), 40u);

        const auto pngs = splitPngs(bytesOf(stream));
        ASSERT_EQ(pngs.size(), 3u);
        const ARGB background = transparent ? kTransparent : kWhite;
        // Begins at 1 because page 0 is the red one; the two later pages drew nothing.
        for (std::size_t i = 1; i < pngs.size(); ++i) {
            SCOPED_TRACE(i);
            const auto png = decodePng(pngs[i]);
            ASSERT_TRUE(png);
            // The points must exist in both shapes: (29, 29) is in the last row of the 40 x 30
            // page and in the last column of the 30 x 40 page.
            for (const auto& [x, y] : {std::pair{0, 0}, {15, 15}, {29, 29}}) {
                EXPECT_EQ(png->pixel(x, y), background);
            }
        }
    }
}

// The counterpart of the reuse above: the size is the same, but a second holder of the bitmap
// forces a new one.
TEST(PageSurface, APageThatACopyStillHoldsIsNotReused) {
    const auto stream = newStream();
    SmartPtr<InspectableContext> context(
        new InspectableContext("image/png", stream, crispProperties(), -1));
    drawPage(*context, 20.0f, 20.0f,
             [](Drawing::IOutputContext& page) { fillRect(page, 0.0f, 0.0f, 20.0f, 20.0f); });
    // Taken after the first page has ended, so it holds the finished red bitmap while the original
    // goes on to the next page.
    const InspectableContext copy(*context);
    drawPage(*context, 20.0f, 20.0f, [](Drawing::IOutputContext&) {});
    ASSERT_NE(copy.page(), nullptr);
    // Comparing addresses is reliable here, unlike after a change of size: the copy keeps the old
    // bitmap alive, so its address cannot be given out again.
    EXPECT_NE(context->page(), copy.page());
    Gdiplus::Color kept;
    // Read from the bitmap itself and not from the stream, since the written PNG would stay red
    // even if the buffer had been painted over later.
    ASSERT_EQ(copy.page()->GetPixel(10, 10, &kept), Gdiplus::Ok);
    EXPECT_EQ(kept.GetValue(), kRed);
}

} // namespace
} // namespace RasterTests
