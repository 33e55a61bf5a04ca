// Push buttons, check boxes, radio buttons and text-field boxes. They own no
// drawing code: each composes model objects and feeds them through the
// context's virtual operations, so a derived context receives every call.
#include "Drawing/GradientBrush.h"
#include "graphics/GraphicsOutputContext.h"

#include <initializer_list>
#include <utility>

namespace Drawing::GDIPLUS {

namespace {

constexpr float kButtonRadius = 1.2f;
constexpr float kTextFieldRadius = 1.1f;
constexpr float kInset = 1.8f;
constexpr float kRadioInset = 1.2f;
// Taken off both radii, so a flat 20 by 20 box gives 10 - 2 = 8, a disc 16 across.
constexpr float kRadioRadiusReduction = 2.0f;
// Low enough for the shading to show through a background colour: black over level 242 leaves
// about 0.7 * 242 = 169. Flat widgets use 1.0 instead.
constexpr float kTintOverGradient = 0.3f;

SmartPtr<Drawing::Color> grey(std::uint8_t level) {
    return SmartPtr<Drawing::Color>(new Drawing::RGBColor(level, level, level));
}

SmartPtr<Drawing::Brush> solid(SmartPtr<Drawing::Color> color, float opacity) {
    return SmartPtr<Drawing::Brush>(new Drawing::SolidColorBrush(std::move(color), opacity));
}

float opacityFactor(bool dimmed) {
    return dimmed ? 0.5f : 1.0f;
}

// A vertical gradient over the shape's bounding box, mirrored beyond it.
SmartPtr<Drawing::Brush> widgetGradient(std::initializer_list<std::pair<float, std::uint8_t>> stops,
                                        float opacity) {
    // The axis runs from 0 to 1, not in drawing units, so the same stops serve a widget of any
    // size.
    SmartPtr<Drawing::LinearGradientBrush> gradient(
        new Drawing::LinearGradientBrush(0.0f, 0.0f, 0.0f, 1.0f, 0, 1));
    for (const auto& [offset, level] : stops) {
        gradient->addStop(offset, grey(level), opacity);
    }
    return gradient;
}

SmartPtr<Drawing::Stroke> outline() {
    return SmartPtr<Drawing::Stroke>(new Drawing::Stroke(grey(207), 1.0f));
}

SmartPtr<Drawing::Path> roundedBox(const Drawing::RectF& r, float radius) {
    return Drawing::PathCommand::rectangle(r.x, r.y, r.width, r.height, radius, radius);
}

} // namespace

// Paints the body, then the label over it. rect is the caller's own object and comes back deflated
// unless flat is set. The fill, stroke and font set here are not put back afterwards.
void GraphicsOutputContext::drawButton(const Core::String&, const Core::String& label,
                                       Drawing::RectF& rect, SmartPtr<Drawing::Color> textColor,
                                       SmartPtr<Drawing::Color> background,
                                       SmartPtr<Drawing::Font> labelFont, bool dimmed, bool flat) {
    const float q = opacityFactor(dimmed);
    // Copied before deflate changes rect, so the label is placed in the full box whether or not
    // the button is flat.
    const Drawing::RectF asPassed = rect;
    setFill(solid(grey(255), q));
    SmartPtr<Drawing::Path> shape = roundedBox(rect, kButtonRadius);
    if (!flat) {
        setStroke(SmartPtr<Drawing::Stroke>());
        // Levels 235 and 221 share offset 0.5, so the shade steps down halfway instead of
        // blending. drawPath takes the gradient's bounds from the path when it paints, so the fill
        // can be set before the box shrinks.
        setFill(widgetGradient({{0.0f, 242}, {0.5f, 235}, {0.5f, 221}, {1.0f, 207}}, q));
        rect.deflate(kInset, kInset);
        shape = roundedBox(rect, kButtonRadius);
        drawPath(shape);
    }
    setStroke(SmartPtr<Drawing::Stroke>());
    // Without a background the current fill is painted: white when flat, otherwise a second coat
    // of the gradient. The tint's opacity ignores dimmed.
    if (background) {
        setFill(solid(background, flat ? 1.0f : kTintOverGradient));
    }
    drawPath(shape);

    setFont(labelFont);
    // The label is measured with the current font, so setFont must come first. A label 40 wide in
    // a box at x 10, 100 wide, starts at 10 + 30 = 40.
    const Drawing::SizeF textSize = getTextDrawSize(label);
    setFill(solid(textColor ? textColor : grey(0), q));
    // Centred across; the baseline a third of the text height below the middle.
    drawText(label, 0, asPassed.x + (asPassed.width - textSize.width) * 0.5f,
             asPassed.y + asPassed.height * 0.5f + textSize.height / 3.0f, 0.0f, false);
}

// The unnamed bool is ignored, so the box looks the same for either value.
void GraphicsOutputContext::drawCheckbox(const Core::String&, bool, Drawing::RectF& rect,
                                         SmartPtr<Drawing::Color>,
                                         SmartPtr<Drawing::Color> background, bool dimmed,
                                         bool flat) {
    const float q = opacityFactor(dimmed);
    setFill(solid(grey(255), q));
    if (!flat) {
        setStroke(outline());
        setFill(widgetGradient({{0.0f, 215}, {1.0f, 242}}, q));
        rect.deflate(kInset, kInset);
        drawRectangle(rect.x, rect.y, rect.width, rect.height, 0.0f, 0.0f);
    }
    // The outline goes with the gradient pass only. Left set, it would be drawn again below, and a
    // flat box would pick up the stroke of earlier drawing.
    setStroke(SmartPtr<Drawing::Stroke>());
    if (background) {
        setFill(solid(background, flat ? 1.0f : kTintOverGradient));
    }
    drawRectangle(rect.x, rect.y, rect.width, rect.height, 0.0f, 0.0f);
}

void GraphicsOutputContext::drawRadioButton(const Core::String&, const Core::String&,
                                            Drawing::RectF& rect, SmartPtr<Drawing::Color>,
                                            SmartPtr<Drawing::Color> background, bool dimmed,
                                            bool flat) {
    const float q = opacityFactor(dimmed);
    // Captures rect by reference, so a call made after the deflate uses the smaller box.
    auto drawDisc = [&] {
        drawEllipse(rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f,
                    rect.width / 2.0f - kRadioRadiusReduction,
                    rect.height / 2.0f - kRadioRadiusReduction);
    };
    setFill(solid(grey(255), q));
    if (!flat) {
        rect.deflate(kRadioInset, kRadioInset);
        setStroke(outline());
        setFill(widgetGradient({{0.0f, 207}, {1.0f, 242}}, q));
        drawDisc();
    }
    setStroke(SmartPtr<Drawing::Stroke>());
    if (background) {
        setFill(solid(background, flat ? 1.0f : kTintOverGradient));
    }
    drawDisc();
}

// Paints one layer only: a background replaces the white fill instead of covering it, and dimmed
// then has no effect. Without flat the box just shrinks, with no gradient.
void GraphicsOutputContext::drawTextField(const Core::String&, const Core::String&, int, bool, bool,
                                          Drawing::RectF& rect, SmartPtr<Drawing::Color>,
                                          SmartPtr<Drawing::Color> background, bool dimmed,
                                          bool flat) {
    setFill(solid(grey(255), opacityFactor(dimmed)));
    if (!flat) {
        rect.deflate(kInset, kInset);
    }
    setStroke(SmartPtr<Drawing::Stroke>());
    if (background) {
        setFill(solid(background, flat ? 1.0f : kTintOverGradient));
    }
    drawPath(roundedBox(rect, kTextFieldRadius));
}

} // namespace Drawing::GDIPLUS
