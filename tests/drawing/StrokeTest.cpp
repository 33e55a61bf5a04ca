/*
 * Checks what a Stroke holds after construction and when Stroke::compare calls two strokes equal.
 * The comparison table starts from one fully configured stroke built by base() and alters a single
 * value per row, so a failing row names the property that compare overlooked. fromColor() builds
 * the same stroke by the other constructor, to show that equality depends on values and not on how
 * the stroke was made.
 */
#include "Drawing/Stroke.h"

#include "TestColors.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Core::makeSmart;
using Core::SmartPtr;
using Drawing::RGBColor;
using Drawing::Stroke;
using DrawingTests::rgb;

TEST(Stroke, ColorConstructorsPaintWithASolidBrushOfThatColor) {
    const SmartPtr<Drawing::Color> color = rgb(1, 2, 3);
    const Stroke thin(color, 2.5f);
    ASSERT_FALSE(thin.getBrush().isNull());
    EXPECT_EQ(thin.getBrush()->getBrushType(), Drawing::Brush::Solid);
    // Pointers are compared here: the brush must hold the very color object that was passed in,
    // not an equal copy.
    EXPECT_EQ(thin.getBrush().staticCast<Drawing::SolidColorBrush>()->getColor().get(),
              color.get());
    EXPECT_EQ(thin.getOpacity(), 1.0f);
    EXPECT_EQ(thin.getThickness(), 2.5f);

    const Stroke faint(color, 0.5f, 3.0f);
    EXPECT_EQ(faint.getOpacity(), 0.5f);
    EXPECT_EQ(faint.getThickness(), 3.0f);
    EXPECT_EQ(faint.getBrush()->getBrushType(), Drawing::Brush::Solid);

    // Defaults: solid, butt caps, miter joins with limit 10.
    EXPECT_TRUE(faint.getDashArray().empty());
    EXPECT_EQ(faint.getDashOffset(), 0.0f);
    EXPECT_EQ(faint.getDashCap(), Drawing::LineCapButt);
    EXPECT_EQ(faint.getLineJoin(), Drawing::LineJoinMiter);
    EXPECT_EQ(faint.getMiterLimit(), 10.0f);

    // A null brush is accepted and stays null; no default brush takes its place.
    const Stroke brushless(SmartPtr<Drawing::Brush>(), 1.0f, 1.0f);
    EXPECT_TRUE(brushless.getBrush().isNull());
}

// The stroke of the table below; the arguments change one value at a time.
SmartPtr<Stroke> base(const std::function<void(Stroke&)>& change = {},
                      SmartPtr<Drawing::Brush> brush = nullptr, float opacity = 0.5f,
                      float thickness = 2.0f) {
    // Null means the default brush here, so base() cannot produce a stroke without one. The "no
    // brush" row therefore calls the constructor directly.
    if (brush.isNull()) {
        brush = makeSmart<Drawing::SolidColorBrush>(rgb(10, 20, 30));
    }
    auto stroke = makeSmart<Stroke>(brush, opacity, thickness);
    stroke->setDashArray({6.0f, 3.0f})
        .setDashOffset(1.0f)
        .setDashCap(Drawing::LineCapRound)
        .setLineJoin(Drawing::LineJoinBevel)
        .setMiterLimit(4.0f);
    // An empty std::function tests false, so plain base() skips this. The change runs after the
    // setters above, otherwise they would overwrite it.
    if (change) {
        change(*stroke);
    }
    return stroke;
}

// The base made with the color constructor: its solid brush equals the base's.
SmartPtr<Stroke> fromColor() {
    auto stroke = makeSmart<Stroke>(rgb(10, 20, 30), 0.5f, 2.0f);
    stroke->setDashArray({6.0f, 3.0f})
        .setDashOffset(1.0f)
        .setDashCap(Drawing::LineCapRound)
        .setLineJoin(Drawing::LineJoinBevel)
        .setMiterLimit(4.0f);
    return stroke;
}

struct StrokeCase {
    std::string name;
    SmartPtr<Stroke> stroke;
    bool equal;
};

TEST(Stroke, CompareTable) {
    // Kept in a variable so that the "itself" row can pass the same object on both sides.
    const SmartPtr<Stroke> reference = base();
    const std::vector<StrokeCase> cases = {
        {"made the same way", base(), true},
        {"itself", reference, true},
        {"made from the color with the same settings", fromColor(), true},
        {"brush color", base({}, makeSmart<Drawing::SolidColorBrush>(rgb(10, 20, 31))), false},
        {"brush opacity", base({}, makeSmart<Drawing::SolidColorBrush>(rgb(10, 20, 30), 0.5f)),
         false},
        {"opacity", base({}, nullptr, 0.6f), false},
        {"thickness", base({}, nullptr, 0.5f, 2.5f), false},
        {"dash array", base([](Stroke& s) {
             s.setDashArray({6.0f, 4.0f});
         }),
         false},
        {"dash array longer", base([](Stroke& s) {
             s.setDashArray({6.0f, 3.0f, 6.0f});
         }),
         false},
        {"dash array empty", base([](Stroke& s) { s.setDashArray({}); }), false},
        {"dash offset", base([](Stroke& s) { s.setDashOffset(1.5f); }), false},
        {"cap", base([](Stroke& s) { s.setDashCap(Drawing::LineCapSquare); }), false},
        {"join", base([](Stroke& s) { s.setLineJoin(Drawing::LineJoinRound); }), false},
        {"miter limit", base([](Stroke& s) { s.setMiterLimit(5.0f); }), false},
        {"no brush", makeSmart<Stroke>(SmartPtr<Drawing::Brush>(), 0.5f, 2.0f), false},
        {"null", nullptr, false},
    };
    for (const StrokeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both argument orders are checked, which also puts the null stroke of the last row on
        // either side.
        EXPECT_EQ(Stroke::compare(reference, c.stroke), c.equal);
        EXPECT_EQ(Stroke::compare(c.stroke, reference), c.equal);
    }
    // Two nulls count as equal, while the table shows that null against a real stroke does not.
    EXPECT_TRUE(Stroke::compare(nullptr, nullptr));
}

} // namespace
