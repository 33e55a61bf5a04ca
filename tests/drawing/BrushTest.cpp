/*
 * Checks the brush classes, above all Brush::compare. Small maker functions build a base brush and
 * variants that differ in one value, and checkVariants() compares them in both directions, so a
 * property that the comparison forgets makes its own named row fail. The remaining tests cover
 * type numbers, null brushes, default values and the way gradient stops are stored.
 */
#include "Drawing/Brush.h"
#include "Drawing/GradientBrush.h"
#include "Drawing/PatternBrush.h"
#include "FakeOutputContext.h"

#include "TestColors.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Core::makeSmart;
using Core::SmartPtr;
using Drawing::Brush;
using Drawing::CMYKColor;
using Drawing::GradientBrush;
using Drawing::LinearGradientBrush;
using Drawing::RadialGradientBrush;
using Drawing::RGBColor;
using DrawingTests::rgb;

// Makes a new object on every call, so two brushes built with it do not share their color.
SmartPtr<Drawing::Color> red() {
    return rgb(255, 0, 0);
}

// For every case: a brush made like the base but with one value changed must
// compare unequal to the base, in both directions; a second base must compare
// equal. Each maker builds fresh objects, so equality is by value.
struct Variant {
    std::string name;
    // A function and not a finished brush, so that the object is made inside checkVariants(),
    // under the trace that names the row.
    std::function<SmartPtr<Brush>()> make;
    // Rows that leave this out expect a difference; the few that expect equality pass true.
    bool equal = false;
};

void checkVariants(const std::function<SmartPtr<Brush>()>& base,
                   const std::vector<Variant>& variants) {
    const SmartPtr<Brush> reference = base();
    // The second call to base() builds another brush, so this cannot pass just because both
    // pointers are the same. The next line covers that simpler case.
    EXPECT_TRUE(Brush::compare(reference, base())) << "a brush made the same way is equal";
    EXPECT_TRUE(Brush::compare(reference, reference));
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        const SmartPtr<Brush> other = v.make();
        // Both orders are tried because a comparison that looks at the type or the null color of
        // one side alone could be right one way and wrong the other.
        EXPECT_EQ(Brush::compare(reference, other), v.equal);
        EXPECT_EQ(Brush::compare(other, reference), v.equal);
    }
}

TEST(Brush, TypesAndNulls) {
    EXPECT_EQ(Drawing::SolidColorBrush(red()).getBrushType(), 0);
    EXPECT_EQ(Drawing::PatternBrush(nullptr, 0, 0).getBrushType(), 2);
    EXPECT_EQ(LinearGradientBrush(0, 0, 1, 1, 0, 0).getBrushType(), 3);
    EXPECT_EQ(RadialGradientBrush(0, 0, 1, 0, 0).getBrushType(), 4);
    // Two null brushes are equal; null and a real brush are not, whichever comes first.
    EXPECT_TRUE(Brush::compare(nullptr, nullptr));
    EXPECT_FALSE(Brush::compare(nullptr, makeSmart<Drawing::SolidColorBrush>(red())));
    EXPECT_FALSE(Brush::compare(makeSmart<Drawing::SolidColorBrush>(red()), nullptr));
    Drawing::SolidColorBrush solid(red(), 0.25f);
    EXPECT_EQ(solid.getOpacity(), 0.25f);
    solid.setOpacity(0.75f);
    EXPECT_EQ(solid.getOpacity(), 0.75f);
    EXPECT_EQ(Drawing::SolidColorBrush(red()).getOpacity(), 1.0f);
}

TEST(Brush, SolidCompareTable) {
    // Returns a maker, not a brush. It captures by value because the color and opacity parameters
    // are gone by the time the maker is called.
    const auto solid = [](SmartPtr<Drawing::Color> color, float opacity) {
        return [=] { return SmartPtr<Brush>(makeSmart<Drawing::SolidColorBrush>(color, opacity)); };
    };
    // The CMYK row describes the same red in another color space and must still differ, so colors
    // are not converted before they are compared.
    checkVariants(solid(red(), 0.5f),
                  {
                      {"color differs", solid(rgb(255, 0, 1), 0.5f)},
                      {"color space differs", solid(makeSmart<CMYKColor>(0, 255, 255, 0), 0.5f)},
                      {"opacity differs", solid(red(), 0.25f)},
                      {"no color", solid(nullptr, 0.5f)},
                      {"an other type",
                       [] {
                           return SmartPtr<Brush>(
                               makeSmart<LinearGradientBrush>(0.0f, 0.0f, 1.0f, 1.0f, 0, 0));
                       }},
                  });
    // With no color on either side the brushes are equal; a comparison that used the color without
    // a null check would fail here.
    checkVariants(solid(nullptr, 1.0f),
                  {{"two brushes without color", solid(nullptr, 1.0f), true}});
}

TEST(Brush, PatternCompareTable) {
    // Two contexts made the same way. The base and its copies share the first, and using the
    // second must make the brush unequal, so here it matters which object is used and not just how
    // it was built.
    const SmartPtr<Drawing::IOutputContext> tile = makeSmart<DrawingTests::FakeOutputContext>();
    const SmartPtr<Drawing::IOutputContext> otherTile =
        makeSmart<DrawingTests::FakeOutputContext>();
    const auto pattern = [](SmartPtr<Drawing::IOutputContext> context, float x, float y,
                            float opacity) {
        return [=] {
            return SmartPtr<Brush>(makeSmart<Drawing::PatternBrush>(context, x, y, opacity));
        };
    };
    checkVariants(pattern(tile, 3, 4, 1), {
                                              {"other context", pattern(otherTile, 3, 4, 1)},
                                              {"origin x differs", pattern(tile, 5, 4, 1)},
                                              {"origin y differs", pattern(tile, 3, 5, 1)},
                                              {"opacity differs", pattern(tile, 3, 4, 0.5f)},
                                          });
    const Drawing::PatternBrush brush(tile, 3, 4);
    EXPECT_EQ(brush.getPatternRenderContext().get(), tile.get());
    EXPECT_EQ(brush.getOriginX(), 3);
    EXPECT_EQ(brush.getOriginY(), 4);
}

// The base gradient of the tables below, with one change applied.
SmartPtr<Brush> linear(const std::function<void(LinearGradientBrush&)>& change = {}) {
    auto brush = makeSmart<LinearGradientBrush>(
        1.0f, 2.0f, 3.0f, 4.0f, Drawing::GradientUnitsUserSpace, Drawing::GradientSpreadPad);
    // The two stops differ in offset, color and opacity, so swapping them later gives a brush that
    // really is different.
    brush->addStop(0.0f, red(), 1.0f);
    brush->addStop(1.0f, rgb(0, 0, 255), 0.5f);
    brush->setMatrix(Drawing::Matrix(2, 0, 0, 2, 0, 0));
    // An empty std::function throws when called, so the base without a change has to skip this.
    // The change comes last and can therefore alter the stops and the matrix set above.
    if (change) {
        change(*brush);
    }
    return brush;
}

// The radial counterpart. It sets no matrix, and its units and spread differ from those of the
// linear base.
SmartPtr<Brush> radial(const std::function<void(RadialGradientBrush&)>& change = {}) {
    auto brush = makeSmart<RadialGradientBrush>(
        5.0f, 6.0f, 7.0f, Drawing::GradientUnitsObjectBoundingBox, Drawing::GradientSpreadRepeat);
    brush->addStop(0.0f, red(), 1.0f);
    brush->addStop(1.0f, rgb(0, 0, 255), 0.5f);
    if (change) {
        change(*brush);
    }
    return brush;
}

TEST(Brush, LinearGradientCompareTable) {
    using L = LinearGradientBrush;
    // The change is copied into the maker, which runs after this call has returned.
    const auto variant = [](std::function<void(L&)> change) {
        return [=] { return linear(change); };
    };
    // Each change picks a value the base does not have, such as 9 for a coordinate or 1.0 for the
    // second stop's opacity of 0.5. The row with a new but equal color object expects equality:
    // stop colors are compared by value, not by address.
    checkVariants(
        [] { return linear(); },
        {
            {"x1", variant([](L& b) { b.x1 = 9; })},
            {"y1", variant([](L& b) { b.y1 = 9; })},
            {"x2", variant([](L& b) { b.x2 = 9; })},
            {"y2", variant([](L& b) { b.y2 = 9; })},
            {"spread", variant([](L& b) { b.spreadMethod = Drawing::GradientSpreadReflect; })},
            {"units", variant([](L& b) { b.units = Drawing::GradientUnitsObjectBoundingBox; })},
            {"matrix", variant([](L& b) { b.setMatrix(Drawing::Matrix()); })},
            {"stop offset", variant([](L& b) { b.stops[1].offset = 0.9f; })},
            {"stop opacity", variant([](L& b) { b.stops[1].opacity = 1.0f; })},
            {"stop color", variant([](L& b) { b.stops[1].color = rgb(0, 1, 255); })},
            {"stop color null", variant([](L& b) { b.stops[1].color = nullptr; })},
            {"extra stop", variant([](L& b) { b.addStop(1.0f, red(), 1.0f); })},
            {"stops in other order", variant([](L& b) { std::swap(b.stops[0], b.stops[1]); })},
            {"own opacity", variant([](L& b) { b.setOpacity(0.5f); })},
            {"equal stop color as a new object",
             variant([](L& b) { b.stops[0].color = rgb(255, 0, 0); }), true},
            {"a radial gradient", [] { return radial(); }},
        });
}

TEST(Brush, RadialGradientCompareTable) {
    using R = RadialGradientBrush;
    const auto variant = [](std::function<void(R&)> change) {
        return [=] { return radial(change); };
    };
    // The matrix row moves x by 1 and leaves the scale alone, so the comparison has to cover the
    // translation part as well.
    checkVariants(
        [] { return radial(); },
        {
            {"cx", variant([](R& b) { b.cx = 9; })},
            {"cy", variant([](R& b) { b.cy = 9; })},
            {"r", variant([](R& b) { b.r = 9; })},
            {"spread", variant([](R& b) { b.spreadMethod = Drawing::GradientSpreadPad; })},
            {"units", variant([](R& b) { b.units = Drawing::GradientUnitsUserSpace; })},
            {"matrix", variant([](R& b) { b.setMatrix(Drawing::Matrix(1, 0, 0, 1, 1, 0)); })},
            {"stop offset", variant([](R& b) { b.stops[0].offset = 0.1f; })},
        });
}

TEST(GradientBrush, ConstructionAndStops) {
    // The last two arguments are the units and the spread as plain numbers: 0 gives the bounding
    // box and 2 gives pad. In the radial brush below, units of 1 give user space.
    LinearGradientBrush linearBrush(1, 2, 3, 4, 0, 2);
    EXPECT_EQ(linearBrush.units, Drawing::GradientUnitsObjectBoundingBox);
    EXPECT_EQ(linearBrush.spreadMethod, Drawing::GradientSpreadPad);
    EXPECT_TRUE(linearBrush.getMatrix().isIdentity());
    EXPECT_TRUE(linearBrush.stops.empty());
    // Values outside the enumerations are kept for readers to judge.
    LinearGradientBrush odd(0, 0, 1, 1, 7, 9);
    // Cast back to int because 7 and 9 have no names in the enumerations; they must come out
    // neither clamped nor replaced by a default.
    EXPECT_EQ(static_cast<int>(odd.units), 7);
    EXPECT_EQ(static_cast<int>(odd.spreadMethod), 9);
    const SmartPtr<Drawing::Color> color = red();
    linearBrush.addStop(0.8f, color, 0.5f);
    // A stop without a color is accepted, and its smaller offset does not move it ahead of the
    // first.
    linearBrush.addStop(0.2f, nullptr, 1.0f);
    ASSERT_EQ(linearBrush.stops.size(), 2);
    EXPECT_EQ(linearBrush.stops[0].offset, 0.8f);
    // Compares addresses: the stop holds the very color object it was given, not a copy.
    EXPECT_EQ(linearBrush.stops[0].getColor().get(), color.get());
    EXPECT_EQ(linearBrush.stops[0].opacity, 0.5f);
    EXPECT_EQ(linearBrush.stops[1].offset, 0.2f) << "stops stay in the order added";
    RadialGradientBrush radialBrush(5, 6, 7, 1, 0);
    EXPECT_EQ(radialBrush.cx, 5);
    EXPECT_EQ(radialBrush.cy, 6);
    EXPECT_EQ(radialBrush.r, 7);
    EXPECT_EQ(radialBrush.units, Drawing::GradientUnitsUserSpace);
}

} // namespace
