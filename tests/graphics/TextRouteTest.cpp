// Which renderer draws a run: steered by a stand-in font program whose three
// queries the test chooses, and by the "DrawTTFWithFreetype" setting.
#include "graphics/SurfaceFixture.h"

#include "Core/Application.h"
#include "Core/Exception.h"
#include "Fonts/GlyphOutlineSink.h"
#include "Fonts/ResourceManagerImpl.h"

#include <optional>

namespace GraphicsTests {
namespace {

// A program that lays text out on a 10-unit grid and answers the route
// queries as told. Its glyphs are squares, drawn by the FreeType route back
// through the context (a fill set on it) and by GDI+ from a real font.
class StandInProgram : public Drawing::FontProgram {
public:
    StandInProgram(bool fromDocument, int formatCode, bool drawable)
        : pdf(fromDocument), format(formatCode), freeType(drawable) {}
    Drawing::FontMetrics getMetrics() const override {
        Drawing::FontMetrics metrics;
        metrics.unitsPerEm = 1000;
        metrics.ascender = 800;
        metrics.descender = -200;
        return metrics;
    }
    // Appends one position per character and ignores the unnamed arguments: "Hi" from (10, 30)
    // gives (10, 30) and (20, 30).
    void computeGlyphsPositions(const Core::String& text, const Drawing::PointF& origin, float,
                                Core::Vector<Drawing::PointF>& positions, float) const override {
        for (int i = 0; i < text.length(); ++i) {
            positions.add(Drawing::PointF(origin.x + 10.0f * static_cast<float>(i), origin.y));
        }
    }
    // Keeps to the same grid as computeGlyphsPositions, so "Hi" is 20 wide at any font size.
    Drawing::SizeF measureString(const Core::String& text, float size) const override {
        return Drawing::SizeF(10.0f * static_cast<float>(text.length()), size);
    }
    bool isPdfFont() const override { return pdf; }
    int getFontFormat() const override { return format; }
    bool canRenderWithFreeType() const override { return freeType; }
    Core::String getFamilyName() const override { return u"Stand In"; }
    // Every character gets the same glyph. It isn't 0, which fonts reserve for a missing
    // character.
    unsigned int getGlyphIndex(char32_t) const override { return 1; }
    // The same square for any glyph. Against the 1000 units per em of getMetrics, at size 20 it is
    // 10 by 10 and starts 2 to the right of the glyph's origin.
    bool decomposeGlyph(unsigned int, int, Drawing::GlyphOutlineSink& sink) const override {
        sink.moveTo(100.0, 0.0);
        sink.lineTo(600.0, 0.0);
        sink.lineTo(600.0, 500.0);
        sink.lineTo(100.0, 500.0);
        sink.closeContour();
        return true;
    }

private:
    bool pdf;
    int format;
    bool freeType;
};

class StandInManager : public Drawing::ResourceManagerImpl {
public:
    // Ignores the requested font and hands out whatever the test stored, which is null until
    // program is assigned; the missing-program test depends on that.
    SmartPtr<Drawing::FontProgram> getFont(SmartPtr<Drawing::Font>) override { return program; }
    SmartPtr<Drawing::FontProgram> program;
};

// Counts the fills the FreeType route sets on the context it draws back into.
class RouteContext : public InspectableContext {
public:
    using InspectableContext::InspectableContext;
    void useResources(SmartPtr<Drawing::ResourceManager> manager) { resourceManager = manager; }
    // Being virtual, this also catches calls the base class makes on itself while drawing. It
    // still forwards the brush, as the glyphs couldn't be painted otherwise.
    void setFill(SmartPtr<Drawing::Brush> brush) override {
        ++fills;
        InspectableContext::setFill(brush);
    }
    int fills = 0;
};

class TextRouteTest : public SurfaceTest {
protected:
    TextRouteTest() : SurfaceTest(120, 40) {}
    // The setting belongs to the whole process, so it is removed here even when a check has
    // failed, and later tests don't inherit it.
    ~TextRouteTest() override { Core::Application::removeConfigValue(u"DrawTTFWithFreetype"); }
};

TEST_F(TextRouteTest, ProgramQueriesAndTheSettingChooseTheRoute) {
    enum Route { DriverString, FreeTypeRoute };
    struct Case {
        bool pdf;
        int format;
        bool freeType;
        // Empty means that the key is absent, which is a different case from an explicit false.
        std::optional<bool> setting;
        Route route;
    };
    // The rows read as pairs that differ in one answer. The first two differ only in the setting,
    // which moves a format 1 program to FreeType; the third shows that the setting can't force a
    // program that FreeType cannot render.
    const Case cases[] = {
        {false, 1, true, std::nullopt, DriverString}, // TrueType: GDI+ unless asked
        {false, 1, true, true, FreeTypeRoute},
        {false, 1, false, true, DriverString},         // FreeType cannot draw it
        {false, 2, true, std::nullopt, FreeTypeRoute}, // not TrueType
        {false, 2, false, std::nullopt, DriverString},
        {true, 1, true, std::nullopt, FreeTypeRoute}, // from a document: FreeType first
        {true, 1, true, false, FreeTypeRoute},        // whatever the setting says
        {true, 1, false, true, DriverString},
    };
    for (const Case& c : cases) {
        if (c.setting) {
            Core::Application::setConfigValue(u"DrawTTFWithFreetype",
                                              *c.setting ? u"true" : u"false");
        } else {
            // An earlier row's value would otherwise persist: the third row sets true, and the
            // fourth has to run with no setting at all.
            Core::Application::removeConfigValue(u"DrawTTFWithFreetype");
        }
        graphics->Clear(Gdiplus::Color(kWhite));
        SmartPtr<StandInManager> manager(new StandInManager());
        manager->program =
            SmartPtr<Drawing::FontProgram>(new StandInProgram(c.pdf, c.format, c.freeType));
        // A new context for each row, so no font or brush cached under the previous program can
        // affect the route.
        SmartPtr<RouteContext> route(new RouteContext(*graphics, nullptr));
        route->useResources(manager);
        route->startPage(Drawing::SizeF(120.0f, 40.0f));
        route->setFont(SmartPtr<Drawing::Font>(new Drawing::Font(u"DejaVu Sans", 20.0f)));
        route->setFill(solidFill(0, 0, 0));
        // The setFill just above went through the counting override too. Resetting here leaves
        // only the calls made inside drawText.
        route->fills = 0;
        route->drawText(u"Hi", 0, 10.0f, 30.0f, 0.0f, false);
        const bool inked = countOtherThan(kWhite, 0, 0, width - 1, height - 1) > 0;
        const std::string what = std::string("pdf ") + (c.pdf ? "yes" : "no") + ", format " +
                                 std::to_string(c.format) + ", FreeType " +
                                 (c.freeType ? "yes" : "no");
        // Ink is required on both routes, because a count of 0 fills alone would also pass if
        // nothing had been drawn.
        EXPECT_TRUE(inked) << what;
        // The FreeType route sets its fill once for the run, not once per glyph: "Hi" has two
        // characters and still counts 1.
        EXPECT_EQ(route->fills, c.route == FreeTypeRoute ? 1 : 0) << what;
    }
}

TEST_F(TextRouteTest, MissingFontProgramThrowsBeforeAnythingIsDrawn) {
    // Its program is left unassigned, so getFont returns null.
    SmartPtr<StandInManager> manager(new StandInManager());
    SmartPtr<RouteContext> route(new RouteContext(*graphics, nullptr));
    route->useResources(manager);
    route->startPage(Drawing::SizeF(120.0f, 40.0f));
    route->setFont(SmartPtr<Drawing::Font>(new Drawing::Font(u"DejaVu Sans", 20.0f)));
    route->setFill(solidFill(0, 0, 0));
    EXPECT_THROW(route->drawText(u"Hi", 0, 10.0f, 30.0f, 0.0f, false), Core::NullPointerException);
    // Measuring needs the program as much as drawing does, and fails in the same way instead of
    // returning an empty size.
    EXPECT_THROW(route->getTextDrawSize(u"Hi"), Core::NullPointerException);
    EXPECT_EQ(countOtherThan(kWhite, 0, 0, width - 1, height - 1), 0);
}

} // namespace
} // namespace GraphicsTests
