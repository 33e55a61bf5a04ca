// The Wingdings replacements of one-character texts, under a test font
// configuration whose "Wingdings" family holds a bar of known width at each
// replacement code.
#include "graphics/SurfaceFixture.h"

#include "Fonts/GlyphOutlineSink.h"
#include "Fonts/ResourceManagerImpl.h"
#include "support/TestFonts.h"
#include "support/fonts/SymbolTestFont.h"

#include <algorithm>

namespace GraphicsTests {
namespace {

// Before anything in the process reads fontconfig's configuration.
const bool kTestFonts = (TestSupport::useTestFonts(), true);

// A program from a document that FreeType cannot draw: its text goes to GDI+
// through the cleaned-up PDF name; or, with fromDocument false, by the name
// as given.
class DocumentProgram : public Drawing::FontProgram {
public:
    explicit DocumentProgram(bool fromDocument) : pdf(fromDocument) {}
    Drawing::FontMetrics getMetrics() const override {
        Drawing::FontMetrics metrics;
        metrics.unitsPerEm = 1000;
        metrics.ascender = 800;
        return metrics;
    }
    void computeGlyphsPositions(const Core::String& text, const Drawing::PointF& origin, float,
                                Core::Vector<Drawing::PointF>& positions, float) const override {
        for (int i = 0; i < text.length(); ++i) {
            positions.add(Drawing::PointF(origin.x + 80.0f * static_cast<float>(i), origin.y));
        }
    }
    Drawing::SizeF measureString(const Core::String&, float) const override { return {}; }
    bool isPdfFont() const override { return pdf; }
    int getFontFormat() const override { return FormatTrueType; }
    bool canRenderWithFreeType() const override { return false; }
    Core::String getFamilyName() const override { return u"ZapfDingbats"; }

private:
    bool pdf;
};

class DocumentManager : public Drawing::ResourceManagerImpl {
public:
    explicit DocumentManager(bool fromDocument) : program(new DocumentProgram(fromDocument)) {}
    SmartPtr<Drawing::FontProgram> getFont(SmartPtr<Drawing::Font>) override { return program; }
    SmartPtr<Drawing::FontProgram> program;
};

class WingdingsContext : public InspectableContext {
public:
    using InspectableContext::InspectableContext;
    void useResources(SmartPtr<Drawing::ResourceManager> manager) { resourceManager = manager; }
};

class WingdingsTest : public SurfaceTest {
protected:
    WingdingsTest() : SurfaceTest(200, 120) {}

    // The width of the ink drawn for text at (20, 100) in ZapfDingbats at em 100.
    int inkWidth(const char16_t* text, bool fromDocument) {
        graphics->Clear(Gdiplus::Color(kWhite));
        SmartPtr<WingdingsContext> c(new WingdingsContext(*graphics, nullptr));
        c->useResources(SmartPtr<Drawing::ResourceManager>(new DocumentManager(fromDocument)));
        c->setProperty(Drawing::DrawingProperty{1, 1});
        c->startPage(Drawing::SizeF(200.0f, 120.0f));
        c->setFill(solidFill(0, 0, 0));
        c->setFont(SmartPtr<Drawing::Font>(new Drawing::Font(u"ZapfDingbats", 100.0f)));
        c->drawText(text, 0, 20.0f, 100.0f, 0.0f, false);
        int left = width, right = -1;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (pixel(x, y) != kWhite) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        return right < left ? 0 : right - left + 1;
    }
};

TEST_F(WingdingsTest, OneCharacterTextsOfADocumentFontAreReplaced) {
    ASSERT_TRUE(kTestFonts);
    // Each replacement code holds a bar of its own width (font units of 1000
    // per em, so pixels at em 100 are a tenth of them).
    struct Case {
        char16_t character;
        int code;
    };
    const Case cases[] = {
        {0x25A0, 0x6E}, {0x25C6, 0x75}, {0x25CF, 0x6C}, {0x2605, 0xAB}, {0x2714, 0xFC}};
    for (const Case& c : cases) {
        const auto glyph = std::find_if(
            TestSupport::kSymbolTestGlyphs.begin(), TestSupport::kSymbolTestGlyphs.end(),
            [&](const TestSupport::SymbolTestGlyph& g) { return g.code == c.code; });
        ASSERT_NE(glyph, TestSupport::kSymbolTestGlyphs.end());
        const char16_t text[] = {c.character, 0};
        EXPECT_NEAR(inkWidth(text, true), glyph->width / 10, 1) << std::hex << c.code;
    }
}

TEST_F(WingdingsTest, LongerTextsAndFontsByNameAreNotReplaced) {
    // U+2714 itself is not in the symbol font: nothing is drawn for it.
    EXPECT_EQ(inkWidth(u"\u2714\u2714", true), 0);
    EXPECT_EQ(inkWidth(u"\u2714", false), 0);
    // The replaced character is drawn as such when asked for directly.
    EXPECT_NEAR(inkWidth(u"\u00FC", true), 40, 1);
}

} // namespace
} // namespace GraphicsTests
