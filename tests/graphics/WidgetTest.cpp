// Form field widgets: the calls they make on the context's own operations,
// recorded by a derived context, and the pixels of a simple case.
#include "graphics/SurfaceFixture.h"

#include "Core/Exception.h"
#include "Drawing/GradientBrush.h"

#include <string>
#include <vector>

namespace GraphicsTests {
namespace {

// Form field widgets are drawn through a context that logs the fill, stroke, shape and text
// operations they call, then passes all but text on to be painted. Tests compare the names of the
// logged calls, in order, with an expected string, and then index into the log to check brushes,
// strokes and coordinates. The log grows until it is cleared, so indexes count from the last
// clear. The rectangle handed to a widget is changed in place: raised widgets leave it shrunk,
// while the flat checkbox leaves it as it was.
struct Call {
    std::string op;
    SmartPtr<Drawing::Brush> fill;
    // Null both for other operations and for a setStroke that was given no stroke, so op has to be
    // known before this says anything.
    SmartPtr<Drawing::Stroke> stroke;
    // Position and size for drawRectangle, centre and radii for drawEllipse, position alone for
    // drawText, and 0 for the rest. The corner radii of a rectangle are not kept.
    float a = 0, b = 0, c = 0, d = 0;
    SmartPtr<Drawing::Path> path;
    Core::String text;
};

// Records the widget's calls and passes them on, so that it still paints.
class RecordingContext : public InspectableContext {
public:
    using InspectableContext::InspectableContext;
    std::vector<Call> calls;

    void setFill(SmartPtr<Drawing::Brush> f) override {
        // Logged before the base runs, so anything the base itself calls on this context lands
        // after the widget's own call.
        record("setFill").fill = f;
        InspectableContext::setFill(f);
    }
    void setStroke(SmartPtr<Drawing::Stroke> s) override {
        record("setStroke").stroke = s;
        InspectableContext::setStroke(s);
    }
    void drawRectangle(float x, float y, float w, float h, float rx, float ry) override {
        record("drawRectangle", x, y, w, h);
        InspectableContext::drawRectangle(x, y, w, h, rx, ry);
    }
    void drawEllipse(float cx, float cy, float rx, float ry) override {
        record("drawEllipse", cx, cy, rx, ry);
        InspectableContext::drawEllipse(cx, cy, rx, ry);
    }
    void drawPath(SmartPtr<Drawing::Path> p) override {
        record("drawPath").path = p;
        InspectableContext::drawPath(p);
    }
    // Text is recorded only: its placement is what the widgets decide.
    void drawText(const Core::String& t, int, float x, float y, float, bool) override {
        record("drawText", x, y).text = t;
    }
    // The reference holds only until the next record, since push_back may move the vector's
    // elements. Callers therefore set the extra field in the same statement.
    Call& record(const char* op, float a = 0, float b = 0, float c = 0, float d = 0) {
        Call call;
        call.op = op;
        call.a = a;
        call.b = b;
        call.c = c;
        call.d = d;
        calls.push_back(call);
        return calls.back();
    }
    std::string ops() const {
        std::string all;
        for (const Call& c : calls) {
            all += (all.empty() ? "" : " ") + c.op;
        }
        return all;
    }
};

SmartPtr<Drawing::Color> rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return SmartPtr<Drawing::Color>(new Drawing::RGBColor(r, g, b));
}

// The solid colour and opacity of a recorded fill.
void expectSolid(const SmartPtr<Drawing::Brush>& fill, int level, float opacity) {
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(fill);
    ASSERT_EQ(fill->getBrushType(), Drawing::Brush::Solid);
    // The cast is valid only because the brush type was checked just above.
    const auto rgbColour = static_cast<Drawing::SolidColorBrush&>(*fill).getColor()->toRGB();
    // Only red is compared, so level is the red of the expected colour: 255 for white or pure red,
    // 0 for black or pure blue.
    EXPECT_EQ(rgbColour->getR(), level);
    EXPECT_EQ(fill->getOpacity(), opacity);
}

class WidgetTest : public SurfaceTest {
protected:
    WidgetTest() {
        recorder = SmartPtr<RecordingContext>(new RecordingContext(*graphics, nullptr));
        recorder->setProperty(Drawing::DrawingProperty{1, 1});
        recorder->startPage(Drawing::SizeF(64.0f, 48.0f));
        // Drops whatever the setup logged, so that index 0 is the widget's first call.
        recorder->calls.clear();
    }
    SmartPtr<RecordingContext> recorder;
};

TEST_F(WidgetTest, FlatWidgetsAreWhiteShapesWithoutOutlineAndKeepTheRectangle) {
    // A white widget would not show on the white surface, so the background is made grey first.
    graphics->Clear(Gdiplus::Color(0xFF808080u));
    Drawing::RectF box(10.0f, 10.0f, 20.0f, 12.0f);
    recorder->drawCheckbox(u"", true, box, SmartPtr<Drawing::Color>(), SmartPtr<Drawing::Color>(),
                           false, true);
    EXPECT_EQ(recorder->ops(), "setFill setStroke drawRectangle");
    expectSolid(recorder->calls[0].fill, 255, 1.0f);
    EXPECT_FALSE(recorder->calls[1].stroke);
    EXPECT_EQ(box, Drawing::RectF(10.0f, 10.0f, 20.0f, 12.0f));
    // A box at 10, 10 of 20 by 12 covers columns 10 to 29 and rows 10 to 21; column 30, checked
    // next, is the first one outside.
    EXPECT_EQ(countOtherThan(kWhite, 10, 10, 29, 21), 0);
    EXPECT_EQ(pixel(30, 15), 0xFF808080u);

    recorder->calls.clear();
    Drawing::RectF disc(30.0f, 20.0f, 20.0f, 16.0f);
    recorder->drawRadioButton(u"", u"", disc, SmartPtr<Drawing::Color>(),
                              SmartPtr<Drawing::Color>(), false, true);
    EXPECT_EQ(recorder->ops(), "setFill setStroke drawEllipse");
    const Call& ellipse = recorder->calls.back();
    // The centre is 30 + 20 / 2 = 40 across and 20 + 16 / 2 = 28 down.
    EXPECT_FLOAT_EQ(ellipse.a, 40.0f);
    EXPECT_FLOAT_EQ(ellipse.b, 28.0f);
    EXPECT_FLOAT_EQ(ellipse.c, 8.0f); // half the width less 2
    EXPECT_FLOAT_EQ(ellipse.d, 6.0f);
}

TEST_F(WidgetTest, RaisedCheckboxPaintsTheGreyGradientOutlinedAndTintsIt) {
    Drawing::RectF box(10.0f, 10.0f, 20.0f, 12.0f);
    recorder->drawCheckbox(u"", false, box, SmartPtr<Drawing::Color>(), rgb(255, 0, 0), false,
                           false);
    // By index: 2 is the gradient and 3 the rectangle it fills; 5 is the tint and 6 the same shape
    // painted again over it.
    EXPECT_EQ(recorder->ops(),
              "setFill setStroke setFill drawRectangle setStroke setFill drawRectangle");
    const SmartPtr<Drawing::Stroke>& outline = recorder->calls[1].stroke;
    ASSERT_TRUE(outline);
    EXPECT_EQ(outline->getThickness(), 1.0f);
    const auto& gradient = static_cast<Drawing::LinearGradientBrush&>(*recorder->calls[2].fill);
    ASSERT_EQ(gradient.getBrushType(), Drawing::Brush::LinearGradient);
    EXPECT_EQ(gradient.units, Drawing::GradientUnitsObjectBoundingBox);
    EXPECT_EQ(gradient.spreadMethod, Drawing::GradientSpreadReflect);
    ASSERT_EQ(gradient.stops.size(), 2);
    EXPECT_EQ(gradient.stops[0].color->toRGB()->getR(), 215);
    EXPECT_EQ(gradient.stops[1].color->toRGB()->getR(), 242);
    expectSolid(recorder->calls[5].fill, 255, 0.3f);
    // Each side moves in by 1.8: 10 + 1.8 = 11.8, and the width loses twice that, 20 - 3.6 = 16.4.
    // The caller's box ends up with the same values.
    EXPECT_FLOAT_EQ(recorder->calls[3].a, 11.8f);
    EXPECT_FLOAT_EQ(recorder->calls[6].c, 20.0f - 3.6f);
    EXPECT_EQ(box, Drawing::RectF(11.8f, 11.8f, 20.0f - 3.6f, 12.0f - 3.6f));
}

TEST_F(WidgetTest, DimmingHalvesWidgetColoursButNotTheBackground) {
    Drawing::RectF flatBox(0.0f, 0.0f, 10.0f, 10.0f);
    // Of the two closing flags the first dims and the second makes the widget flat; the radio
    // button below is dimmed but raised.
    recorder->drawTextField(u"", u"", 0, false, false, flatBox, SmartPtr<Drawing::Color>(),
                            rgb(0, 0, 255), true, true);
    // The second setFill replaces the first before the only drawPath, so the box is painted with
    // the blue passed in, not with the dimmed white.
    EXPECT_EQ(recorder->ops(), "setFill setStroke setFill drawPath");
    expectSolid(recorder->calls[0].fill, 255, 0.5f);
    EXPECT_EQ(recorder->calls[2].fill->getOpacity(), 1.0f);

    recorder->calls.clear();
    Drawing::RectF raised(0.0f, 0.0f, 10.0f, 10.0f);
    recorder->drawRadioButton(u"", u"", raised, SmartPtr<Drawing::Color>(),
                              SmartPtr<Drawing::Color>(), true, false);
    const auto& gradient = static_cast<Drawing::GradientBrush&>(*recorder->calls[2].fill);
    EXPECT_EQ(gradient.stops[0].opacity, 0.5f);
    // The round widget is inset by 1.2 a side, not the 1.8 of the boxes: 10 - 2.4 leaves 7.6.
    EXPECT_EQ(raised, Drawing::RectF(1.2f, 1.2f, 10.0f - 2.4f, 10.0f - 2.4f));
}

TEST_F(WidgetTest, TextFieldBoxIsARoundedRectangleOverTheShrunkRectangle) {
    Drawing::RectF box(4.0f, 4.0f, 40.0f, 20.0f);
    recorder->drawTextField(u"", u"", 0, false, false, box, SmartPtr<Drawing::Color>(),
                            rgb(0, 0, 255), false, false);
    const SmartPtr<Drawing::Path>& path = recorder->calls.back().path;
    ASSERT_TRUE(path);
    EXPECT_EQ(path->getCommandCount(), 10); // rounded corners
    const Drawing::RectF bounds = path->getBoundingBox();
    // The inset of 1.8 again: 4 + 1.8 = 5.8, and 40 - 3.6 = 36.4.
    EXPECT_NEAR(bounds.x, 5.8f, 1e-4f);
    EXPECT_NEAR(bounds.width, 36.4f, 1e-4f);
    // Level 0 is the red of the blue passed in; on a raised field it is a tint at 0.3, where the
    // flat field above had it at full opacity.
    expectSolid(recorder->calls[2].fill, 0, 0.3f);
}

TEST_F(WidgetTest, ButtonCentresItsLabelOnTheRectangleAsPassed) {
    SmartPtr<Drawing::Font> font(new Drawing::Font(u"DejaVu Sans", 10.0f));
    Drawing::RectF box(10.0f, 10.0f, 40.0f, 16.0f);
    recorder->drawButton(u"", u"OK", box, SmartPtr<Drawing::Color>(), SmartPtr<Drawing::Color>(),
                         font, false, false);
    // Measuring uses the context's current font. setFont is not logged, so the last call is still
    // the label's drawText.
    recorder->setFont(font);
    const Drawing::SizeF size = recorder->getTextDrawSize(u"OK");
    ASSERT_GT(size.width, 0.0f);
    const Call& text = recorder->calls.back();
    ASSERT_EQ(text.op, "drawText");
    EXPECT_EQ(text.text, Core::String(u"OK"));
    // The literals are those of the box before the call, because box itself has been shrunk by
    // now. A label 20 wide would start at 10 + (40 - 20) / 2 = 20.
    EXPECT_FLOAT_EQ(text.a, 10.0f + (40.0f - size.width) * 0.5f);
    // The middle of the box is 10 + 8 = 18, and the label's y lies a third of the text height
    // below it: a height of 12 would give 22.
    EXPECT_FLOAT_EQ(text.b, 10.0f + 8.0f + size.height / 3.0f);
    // The call just before drawText sets the label's own fill, so the label does not take the
    // gradient of the body.
    expectSolid(recorder->calls[recorder->calls.size() - 2].fill, 0, 1.0f);
    EXPECT_EQ(box, Drawing::RectF(11.8f, 11.8f, 40.0f - 3.6f, 16.0f - 3.6f));
}

TEST_F(WidgetTest, ButtonWithoutAFontThrowsAfterItsBody) {
    Drawing::RectF box(10.0f, 10.0f, 40.0f, 16.0f);
    EXPECT_THROW(recorder->drawButton(u"", u"OK", box, SmartPtr<Drawing::Color>(),
                                      SmartPtr<Drawing::Color>(), SmartPtr<Drawing::Font>(), false,
                                      true),
                 Core::NullPointerException);
    // The log ends with the body's drawPath: the exception comes before any fill or text call for
    // the label.
    EXPECT_EQ(recorder->ops(), "setFill setStroke drawPath");
    EXPECT_EQ(pixel(30, 18), kWhite);
}

} // namespace
} // namespace GraphicsTests
