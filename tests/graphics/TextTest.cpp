// Text runs through both routes: where the ink lands, which route is taken,
// and the two routes agreeing on the same run.
#include "graphics/SurfaceFixture.h"

#include "Core/Application.h"
#include "Core/Exception.h"
#include "Drawing/Stroke.h"
#include "Fonts/ResourceManagerImpl.h"

#include <algorithm>

namespace GraphicsTests {
namespace {

// Short runs of text are drawn on a 160 by 60 surface, which is then scanned for pixels that are
// not white, so that a run is judged by the box its ink fills. A context that counts drawPath
// calls tells the FreeType route from the GDI+ one. The route follows the "DrawTTFWithFreetype"
// configuration value, which lives outside the fixture: tests that use both routes draw, clear the
// surface, set the value and draw again.
struct InkBox {
    // The box starts inside out, so the first inked pixel replaces all four edges through min and
    // max. A single pixel at x = 5 gives left = right = 5, which is not empty: the edges are
    // inclusive and the width is right - left + 1.
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool empty() const { return right < left; }
};

// Counts the drawPath calls the FreeType route makes back into the context.
class CountingContext : public InspectableContext {
public:
    using InspectableContext::InspectableContext;
    void drawPath(SmartPtr<Drawing::Path> path) override {
        ++paths;
        InspectableContext::drawPath(path);
    }
    // Never reset, so the GDI+ run has to be drawn and checked first, while the count is still 0.
    int paths = 0;
};

class TextTest : public SurfaceTest {
protected:
    TextTest() : SurfaceTest(160, 60) {
        counting = SmartPtr<CountingContext>(new CountingContext(*graphics, nullptr));
        counting->setProperty(Drawing::DrawingProperty{1, 2});
        counting->startPage(Drawing::SizeF(160.0f, 60.0f));
        // No font is set here: TextWithoutAFontThrows depends on that, and the tests that expect
        // glyphs call useFont first.
        counting->setFill(solidFill(0, 0, 0));
    }
    // The value would otherwise outlive the test and choose the route for the next one. The
    // destructor also runs when an ASSERT has left the test early.
    ~TextTest() override { Core::Application::removeConfigValue(u"DrawTTFWithFreetype"); }

    // Returns the union of everything painted since the last Clear, whatever painted it. A faint
    // edge pixel counts as much as a black one, which is why positions are compared with a
    // tolerance.
    InkBox ink() const {
        InkBox box;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (pixel(x, y) != kWhite) {
                    box.left = std::min(box.left, x);
                    box.right = std::max(box.right, x);
                    box.top = std::min(box.top, y);
                    box.bottom = std::max(box.bottom, y);
                }
            }
        }
        return box;
    }
    void useFont(const char16_t* family, float size) {
        counting->setFont(SmartPtr<Drawing::Font>(new Drawing::Font(family, size)));
    }

    SmartPtr<CountingContext> counting;
};

TEST_F(TextTest, EmptyTextDrawsNothingEvenWithoutAFont) {
    // The same call with "A" throws in the next test, so empty text has to return before the font
    // is needed.
    EXPECT_NO_THROW(counting->drawText(u"", 0, 10.0f, 30.0f, 0.0f, false));
    EXPECT_TRUE(ink().empty());
}

TEST_F(TextTest, TextWithoutAFontThrows) {
    EXPECT_THROW(counting->drawText(u"A", 0, 10.0f, 30.0f, 0.0f, false),
                 Core::NullPointerException);
}

TEST_F(TextTest, TrueTypeTextGoesThroughDriverStringsUnlessConfiguredOtherwise) {
    useFont(u"DejaVu Sans", 24.0f);
    counting->drawText(u"Hx", 0, 10.0f, 40.0f, 0.0f, false);
    EXPECT_EQ(counting->paths, 0); // GDI+ route
    const InkBox box = ink();
    ASSERT_FALSE(box.empty());
    EXPECT_LE(box.bottom, 40); // on the baseline, nothing below it
    EXPECT_GE(box.bottom, 38);
    EXPECT_NEAR(box.left, 12, 2);     // DejaVu's H starts a little right of the origin
    // y grows downwards: 0.73 * 24 is about 17.5, so the top is expected near row 23, and rows 21
    // to 25 pass.
    EXPECT_NEAR(box.top, 40 - 17, 2); // cap height of DejaVu Sans, 0.73 em
    savePng("text_driver_string");

    Core::Application::setConfigValue(u"DrawTTFWithFreetype", u"true");
    graphics->Clear(Gdiplus::Color(kWhite));
    counting->drawText(u"Hx", 0, 10.0f, 40.0f, 0.0f, false);
    EXPECT_GT(counting->paths, 0); // FreeType route
    savePng("text_freetype");
}

TEST_F(TextTest, BothRoutesPutTheSameRunInTheSamePlace) {
    useFont(u"DejaVu Sans", 24.0f);
    counting->drawText(u"Hello", 0, 10.0f, 40.0f, 0.0f, false);
    const InkBox viaGdi = ink();
    // Without this the second box would be the union of both runs and could hide a shift.
    graphics->Clear(Gdiplus::Color(kWhite));
    Core::Application::setConfigValue(u"DrawTTFWithFreetype", u"true");
    counting->drawText(u"Hello", 0, 10.0f, 40.0f, 0.0f, false);
    const InkBox viaFreeType = ink();
    // Two empty boxes hold the same starting values and would pass all four comparisons below.
    ASSERT_FALSE(viaGdi.empty());
    ASSERT_FALSE(viaFreeType.empty());
    EXPECT_NEAR(viaGdi.left, viaFreeType.left, 1);
    EXPECT_NEAR(viaGdi.right, viaFreeType.right, 1);
    EXPECT_NEAR(viaGdi.top, viaFreeType.top, 1);
    EXPECT_NEAR(viaGdi.bottom, viaFreeType.bottom, 1);
}

TEST_F(TextTest, MatrixScalesTheTextOnBothRoutesAndIsPutBack) {
    useFont(u"DejaVu Sans", 12.0f);
    const Drawing::Matrix twice(2.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f);
    counting->setTransform(twice);
    counting->drawText(u"H", 0, 10.0f, 20.0f, 0.0f, false);
    const InkBox viaGdi = ink();
    graphics->Clear(Gdiplus::Color(kWhite));
    Core::Application::setConfigValue(u"DrawTTFWithFreetype", u"true");
    // The matrix is not set again, so a first draw that left it changed would also move or resize
    // this run.
    counting->drawText(u"H", 0, 10.0f, 20.0f, 0.0f, false);
    const InkBox viaFreeType = ink();
    EXPECT_EQ(counting->currentTransform(), twice);
    // An H of 12 units doubled: about 17 pixels of cap height, on y = 40.
    for (const InkBox& box : {viaGdi, viaFreeType}) {
        EXPECT_NEAR(box.bottom, 40, 1);
        // 12 * 2 * 0.73 is about 17.5 rows; 16 to 20 pass. An empty box already fails the line
        // above with its bottom of -1.
        EXPECT_NEAR(box.bottom - box.top + 1, 18, 2);
    }
}

TEST_F(TextTest, MeasuredSizeIgnoresTheMatrix) {
    useFont(u"DejaVu Sans", 12.0f);
    const Drawing::SizeF plain = counting->getTextDrawSize(u"Hello");
    counting->setTransform(Drawing::Matrix(3.0f, 0.0f, 0.0f, 3.0f, 5.0f, 5.0f));
    const Drawing::SizeF transformed = counting->getTextDrawSize(u"Hello");
    // Keeps the equality below from passing on two zero sizes.
    EXPECT_GT(plain.width, 20.0f);
    EXPECT_EQ(plain, transformed);
}

TEST_F(TextTest, TextIsPaintedWithTheFillAndWithoutOneNotAtAll) {
    useFont(u"DejaVu Sans", 24.0f);
    counting->setFill(solidFill(255, 0, 0));
    counting->drawText(u"I", 0, 10.0f, 40.0f, 0.0f, false);
    const InkBox box = ink();
    ASSERT_FALSE(box.empty());
    EXPECT_EQ(pixel((box.left + box.right) / 2, (box.top + box.bottom) / 2), kRed);

    graphics->Clear(Gdiplus::Color(kWhite));
    counting->setFill(SmartPtr<Drawing::Brush>());
    counting->drawText(u"I", 0, 10.0f, 40.0f, 0.0f, false);
    EXPECT_TRUE(ink().empty());
}

// Glyphs are filled only: a stroke set for the shapes around the text
// outlines none of them, on either route, and is still the stroke (its pen
// kept) after the text.
TEST_F(TextTest, TextIsNotOutlinedWithTheCurrentStroke) {
    useFont(u"DejaVu Sans", 24.0f);
    counting->setFill(solidFill(0, 0, 0));
    const SmartPtr<Drawing::Stroke> thickBlue(
        new Drawing::Stroke(SmartPtr<Drawing::Color>(new Drawing::RGBColor(0, 0, 255)), 4.0f));
    counting->setStroke(thickBlue);
    // Puts the stroke to use, so that there is a cached pen to compare with after each text.
    counting->drawLine(0.0f, 55.0f, 160.0f, 55.0f);
    const Core::AutoPtr<Gdiplus::Pen> pen = counting->cachedPen();
    ASSERT_TRUE(pen.isUsable());
    for (const bool viaFreeType : {false, true}) {
        Core::Application::setConfigValue(u"DrawTTFWithFreetype", viaFreeType ? u"true" : u"false");
        // Also wipes the blue line, which would otherwise stretch the ink box down to row 55 and
        // be counted as outline.
        graphics->Clear(Gdiplus::Color(kWhite));
        counting->drawText(u"HIH", 0, 10.0f, 40.0f, 0.0f, false);
        const InkBox box = ink();
        ASSERT_FALSE(box.empty()) << viaFreeType;
        int blue = 0;
        for (int y = box.top; y <= box.bottom; ++y) {
            for (int x = box.left; x <= box.right; ++x) {
                blue += pixel(x, y) == kBlue ? 1 : 0;
            }
        }
        EXPECT_EQ(blue, 0) << (viaFreeType ? "FreeType route" : "driver strings");
        // Compares addresses, not colour and width, so a different pen object built for the same
        // stroke does not pass.
        EXPECT_EQ(counting->cachedPen().get(), pen.get()) << viaFreeType;
        counting->drawLine(0.0f, 55.0f, 160.0f, 55.0f);
        EXPECT_EQ(pixel(80, 55), kBlue) << viaFreeType;
    }
}

} // namespace
} // namespace GraphicsTests
