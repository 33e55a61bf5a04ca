/*
 * Draws the demo's built-in document through the general IOutputContext interface. demoDocument
 * pairs each page's title and size with the function that draws it, and drawDocument runs them in
 * table order on a single context. Fill, stroke, font, clip and matrix are state of that context
 * and stay in force until they are set again, so every page function starts with noMatrixNoClip
 * and then sets the fills and fonts it needs. Form field widgets belong to one concrete context
 * class, so the pages that show them test for it first.
 */
#include "DemoPage.h"

#include "Core/Application.h"
#include "DemoPaint.h"
#include "Drawing/GradientBrush.h"
#include "Drawing/Image.h"
#include "Drawing/Matrix.h"
#include "Drawing/PatternBrush.h"
#include "graphics/GraphicsOutputContext.h"

namespace Demo {

namespace {

using Core::SmartPtr;

// Sets the identity matrix, an empty list of clip paths and a null stroke, so that nothing of
// these is carried over from the page before. Fill and font are not touched; a page sets its own
// before it draws with them.
void noMatrixNoClip(Drawing::IOutputContext& context) {
    context.setTransform(Drawing::Matrix());
    context.setClip(Core::Vector<SmartPtr<Drawing::Path>>());
    context.setStroke(SmartPtr<Drawing::Stroke>());
}

// Filled shapes under a matrix; a clip of two circles that leaves only their
// overlap; a star filled by the even-odd rule inside it.
void shapesPage(Drawing::IOutputContext& context) {
    noMatrixNoClip(context);
    context.setFill(solid(230, 236, 245));
    // As wide as the page in demoDocument; a change of that width has to be made here too.
    context.drawRectangle(0.0f, 0.0f, 480.0f, 60.0f, 0.0f, 0.0f);

    Drawing::Matrix matrix;
    // The order of the three calls matters: a rotation and an uneven scale give a different shape
    // when they are swapped.
    matrix.translate(120.0f, 180.0f);
    matrix.rotate(20.0f);
    matrix.scale(1.5f, 1.0f);
    context.setTransform(matrix);
    context.setFill(solid(200, 40, 40));
    context.drawRectangle(-50.0f, -50.0f, 60.0f, 60.0f, 0.0f, 0.0f);
    context.setFill(solid(40, 140, 60, 0.75f));
    // In the matrix's own units the first square covers -50 to 10 and this one -20 to 40 on both
    // axes, so they overlap from -20 to 10, where the blending shows.
    context.drawRectangle(-20.0f, -20.0f, 60.0f, 60.0f, 0.0f, 0.0f);
    context.setFill(solid(40, 70, 200, 0.5f));
    context.drawEllipse(10.0f, 10.0f, 40.0f, 25.0f);
    // The stripes and the star below are given in page units, so the matrix must be gone before
    // them.
    context.setTransform(Drawing::Matrix());

    Core::Vector<SmartPtr<Drawing::Path>> clip;
    for (float cx : {320.0f, 380.0f}) {
        // Corner radii of 80 on a square of 160 make a circle. The centres are (320, 190) and
        // (380, 190), so the circles span 240 to 400 and 300 to 460 across, and their overlap runs
        // from 300 to 400.
        clip.add(Drawing::PathCommand::rectangle(cx - 80.0f, 110.0f, 160.0f, 160.0f, 80.0f, 80.0f));
    }
    context.setClip(clip);
    // Twelve stripes of 18 run from 240 to 456, and from 100 to 280 downwards. That is more than
    // the overlap of the circles, so the visible edge is the clip's and not the stripes'.
    for (int i = 0; i < 12; ++i) {
        context.setFill(i % 2 == 0 ? solid(250, 170, 30) : solid(90, 40, 120));
        context.drawRectangle(240.0f + static_cast<float>(i) * 18.0f, 100.0f, 18.0f, 180.0f, 0.0f,
                              0.0f);
    }
    context.setFill(solid(255, 255, 255, 0.85f));
    // (350, 190) is the middle of the overlap of the two circles.
    context.drawPath(star(350.0f, 190.0f, 70.0f));
}

// An open path of three segments, 75 wide and 30 high. Its two inner corners are where a line join
// shows; the ends are not connected.
SmartPtr<Drawing::Path> zigzag(float x, float y) {
    SmartPtr<Drawing::Path> path(new Drawing::Path());
    path->moveTo(x, y + 30.0f)
        .lineTo(x + 25.0f, y)
        .lineTo(x + 50.0f, y + 30.0f)
        .lineTo(x + 75.0f, y);
    return path;
}

// A 64 x 48 image of a colour ramp with a transparent corner.
SmartPtr<Drawing::Image> rampImage() {
    const int w = 64;
    const int h = 48;
    // Four bytes a pixel and no padding between rows: 64 * 48 * 4 = 12288 bytes. The pixel index
    // below relies on this.
    Core::ByteArray pixels(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t pixel = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                      static_cast<std::size_t>(x);
            std::uint8_t* p = pixels.ptr() + pixel * 4;
            // The factors fit the size of the image: x * 4 reaches 252 and y * 5 reaches 235. A
            // width above 64 would take x * 4 past 255, and the cast would wrap it round to 0.
            p[0] = static_cast<std::uint8_t>(255 - x * 4); // blue
            p[1] = static_cast<std::uint8_t>(y * 5);       // green
            p[2] = static_cast<std::uint8_t>(x * 4);       // red
            // The transparent corner is the triangle at the start of the first 20 rows: row 0 has
            // 20 clear pixels, row 19 has one.
            p[3] = x + y < 20 ? 0 : 255;                   // alpha
        }
    }
    return SmartPtr<Drawing::Image>(
        new Drawing::Image(w, h, pixels, Drawing::ColorSpace::rgb(), Drawing::ImageFormatPng));
}

// Caps, joins and dashes; a pattern fill; a fragment painted twice; an image.
void outlinesPage(Drawing::IOutputContext& context) {
    noMatrixNoClip(context);
    // No fill, so that the open zigzags below are only stroked.
    context.setFill(SmartPtr<Drawing::Brush>());
    const Drawing::LineCap caps[] = {Drawing::LineCapButt, Drawing::LineCapSquare,
                                     Drawing::LineCapRound, Drawing::LineCapTriangle};
    float y = 30.0f;
    for (const Drawing::LineCap cap : caps) {
        SmartPtr<Drawing::Stroke> stroke = pen(30, 60, 140, 12.0f);
        stroke->setDashCap(cap);
        context.setStroke(stroke);
        context.drawLine(30.0f, y, 150.0f, y);
        y += 28.0f;
    }
    const Drawing::LineJoin joins[] = {Drawing::LineJoinMiter, Drawing::LineJoinBevel,
                                       Drawing::LineJoinRound};
    float x = 190.0f;
    for (const Drawing::LineJoin join : joins) {
        SmartPtr<Drawing::Stroke> stroke = pen(160, 40, 40, 8.0f);
        stroke->setLineJoin(join);
        context.setStroke(stroke);
        context.drawPath(zigzag(x, 20.0f));
        // Each zigzag is 75 wide, which leaves 20 between neighbours; the last one ends at 455,
        // inside the page's 480.
        x += 95.0f;
    }
    SmartPtr<Drawing::Stroke> dashed = pen(20, 120, 60, 3.0f);
    // Dash 12, gap 6, dash 3, gap 6: a long and a short dash in turn, repeating after 27.
    dashed->setDashArray(Core::Vector<float>{12.0f, 6.0f, 3.0f, 6.0f});
    context.setStroke(dashed);
    context.drawLine(190.0f, 80.0f, 460.0f, 80.0f);
    SmartPtr<Drawing::Stroke> dotted = pen(20, 120, 60, 4.0f);
    dotted->setDashCap(Drawing::LineCapRound);
    // Dashes this short are almost nothing but their round caps, so they appear as dots.
    dotted->setDashArray(Core::Vector<float>{0.5f, 8.0f});
    context.setStroke(dotted);
    context.drawLine(190.0f, 100.0f, 460.0f, 100.0f);

    // A checkered tile repeated over a rounded rectangle.
    SmartPtr<Drawing::IOutputContext> tile = context.createPatternOutputContext(16.0f, 16.0f);
    tile->setFill(solid(250, 200, 60));
    // Two of the tile's four 8 x 8 quarters are painted, on the diagonal; the other two are left
    // as they are, which gives the checks when the tile repeats.
    tile->drawRectangle(0.0f, 0.0f, 8.0f, 8.0f, 0.0f, 0.0f);
    tile->drawRectangle(8.0f, 8.0f, 8.0f, 8.0f, 0.0f, 0.0f);
    context.setStroke(pen(60, 60, 60, 2.0f));
    // The brush gets the same 30, 150 as the rectangle below. With tiles of 16, the width of 160
    // holds ten, and the height of 100 holds six and a part of a seventh.
    context.setFill(SmartPtr<Drawing::Brush>(new Drawing::PatternBrush(tile, 30.0f, 150.0f)));
    context.drawPath(Drawing::PathCommand::rectangle(30.0f, 150.0f, 160.0f, 100.0f, 16.0f, 16.0f));

    // A fragment drawn once and painted twice.
    SmartPtr<Drawing::IOutputContext> fragment = context.createDocumentFragment(80.0f, 80.0f);
    fragment->setFill(solid(90, 40, 120));
    // Radii of 38 around the centre of an 80 x 80 fragment leave 2 free on each side, so the
    // circle's edge is not cut off.
    fragment->drawEllipse(40.0f, 40.0f, 38.0f, 38.0f);
    fragment->setFill(solid(255, 255, 255));
    fragment->drawPath(star(40.0f, 42.0f, 30.0f));
    context.setTransform(Drawing::Matrix(1.0f, 0.0f, 0.0f, 1.0f, 220.0f, 150.0f));
    context.drawDocumentFragment(fragment);
    // The same fragment at 0.6 of its size: its 80 units become 48, so it covers 320 to 368
    // across, clear of the first painting, which ends at 300.
    context.setTransform(Drawing::Matrix(0.6f, 0.0f, 0.0f, 0.6f, 320.0f, 170.0f));
    context.drawDocumentFragment(fragment);

    // The image at its pixel size, then scaled by the matrix.
    context.setTransform(Drawing::Matrix(1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f));
    const SmartPtr<Drawing::Image> image = rampImage();
    context.drawImage(image, 30.0f, 280.0f, 64.0f, 48.0f, 0);
    // The matrix doubles the position as well as the width: x = 60 lands on 120 and 64 becomes
    // 128, so this image covers 120 to 248, clear of the first, which ends at 94.
    context.setTransform(Drawing::Matrix(2.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f));
    context.drawImage(image, 60.0f, 280.0f, 64.0f, 48.0f, 0);
}

// Adds the stops to the brush it is given and returns that same object, so each call needs a new
// brush; passing one twice would add the three stops again.
SmartPtr<Drawing::Brush> redGoldBlue(SmartPtr<Drawing::GradientBrush> brush) {
    brush->addStop(0.0f, rgb(200, 30, 30), 1.0f);
    brush->addStop(0.5f, rgb(250, 200, 60), 1.0f);
    brush->addStop(1.0f, rgb(30, 60, 180), 1.0f);
    return brush;
}

// Linear gradients with each spread method in user space, bounding-box
// units on a wide box, and radial gradients in wide and tall boxes.
void gradientsPage(Drawing::IOutputContext& context) {
    noMatrixNoClip(context);
    const Drawing::GradientSpreadMethod spreads[] = {
        Drawing::GradientSpreadPad, Drawing::GradientSpreadRepeat, Drawing::GradientSpreadReflect};
    float y = 20.0f;
    for (const Drawing::GradientSpreadMethod spread : spreads) {
        // The gradient runs only from x = 100 to 180, while the rectangle runs from 20 to 380. The
        // 80 units before it and the 200 after it are where the three spread methods differ.
        context.setFill(redGoldBlue(new Drawing::LinearGradientBrush(
            100.0f, 0.0f, 180.0f, 0.0f, Drawing::GradientUnitsUserSpace, spread)));
        context.drawRectangle(20.0f, y, 360.0f, 40.0f, 0.0f, 0.0f);
        y += 55.0f;
    }
    // In bounding-box units, 0, 0 to 1, 1 is the diagonal of whatever box is filled, here 200 x
    // 100.
    context.setFill(redGoldBlue(new Drawing::LinearGradientBrush(
        0.0f, 0.0f, 1.0f, 1.0f, Drawing::GradientUnitsObjectBoundingBox,
        Drawing::GradientSpreadPad)));
    context.drawRectangle(20.0f, 190.0f, 200.0f, 100.0f, 0.0f, 0.0f);

    context.setFill(redGoldBlue(new Drawing::RadialGradientBrush(
        0.5f, 0.5f, 1.0f, Drawing::GradientUnitsObjectBoundingBox, Drawing::GradientSpreadPad)));
    context.drawRectangle(240.0f, 190.0f, 140.0f, 60.0f, 0.0f, 0.0f);
    // An equal fill would keep the brush built for the wide box above (and
    // its covering ellipse): this one differs in its centre.
    context.setFill(redGoldBlue(new Drawing::RadialGradientBrush(
        0.5f, 0.4f, 1.0f, Drawing::GradientUnitsObjectBoundingBox, Drawing::GradientSpreadPad)));
    context.drawEllipse(310.0f, 330.0f, 30.0f, 60.0f);
    // In user space the centre is given in page units: (120, 340) is the middle of the rectangle
    // below, 20 + 200 / 2 and 300 + 80 / 2.
    context.setFill(redGoldBlue(new Drawing::RadialGradientBrush(
        120.0f, 340.0f, 50.0f, Drawing::GradientUnitsUserSpace, Drawing::GradientSpreadPad)));
    context.drawRectangle(20.0f, 300.0f, 200.0f, 80.0f, 0.0f, 0.0f);
}

SmartPtr<Drawing::Font> font(const char16_t* family, float size,
                             Drawing::Font::FontStyle style = Drawing::Font::FontStyleNormal,
                             Drawing::Font::FontWeight weight = Drawing::Font::FontWeightNormal) {
    return SmartPtr<Drawing::Font>(new Drawing::Font(family, size, style, weight));
}

// Text in several fonts, sizes and directions; form field widgets.
void textPage(Drawing::IOutputContext& context) {
    noMatrixNoClip(context);
    context.setFill(solid(20, 20, 20));
    context.setFont(font(u"DejaVu Sans", 28.0f));
    context.drawText(u"Plenzo renders text", 0, 20.0f, 50.0f, 0.0f, false);
    context.setFont(font(u"DejaVu Serif", 18.0f, Drawing::Font::FontStyleItalic));
    context.drawText(u"in serif italic,", 0, 20.0f, 85.0f, 0.0f, false);
    context.setFill(solid(160, 30, 30));
    context.setFont(
        font(u"DejaVu Sans", 18.0f, Drawing::Font::FontStyleNormal, Drawing::Font::FontWeightBold));
    // Shares y = 85 with the italic run before it, so that the two fonts read as one line.
    context.drawText(u"in bold colour", 0, 190.0f, 85.0f, 0.0f, false);
    context.setFill(solid(30, 60, 160));
    context.setFont(font(u"Liberation Mono", 14.0f));
    context.drawText(u"and monospaced: 0123456789", 0, 20.0f, 115.0f, 0.0f, false);

    // The same run through the FreeType route, which draws the glyph
    // outlines back through this context.
    Core::Application::setConfigValue(u"DrawTTFWithFreetype", u"true");
    context.setFill(solid(20, 20, 20));
    context.setFont(font(u"DejaVu Sans", 14.0f));
    context.drawText(u"Both routes: driver strings,", 0, 20.0f, 140.0f, 0.0f, false);
    context.setFont(font(u"DejaVu Sans", 14.0f, Drawing::Font::FontStyleItalic));
    context.drawText(u"and FreeType outlines", 0, 225.0f, 140.0f, 0.0f, false);
    // The setting belongs to the application, not to this context. Left in place, it would also
    // apply to the text drawn after this, here and on later pages.
    Core::Application::removeConfigValue(u"DrawTTFWithFreetype");

    Drawing::Matrix turned;
    turned.translate(420.0f, 40.0f);
    turned.rotate(90.0f);
    context.setTransform(turned);
    context.setFill(solid(20, 120, 60));
    context.setFont(font(u"DejaVu Sans", 16.0f));
    // Drawn at 0, 0, so the matrix alone decides where the text stands and which way it runs.
    context.drawText(u"turned a quarter", 0, 0.0f, 0.0f, 0.0f, false);
    // The widgets and the last text below are placed in page units.
    context.setTransform(Drawing::Matrix());

    // Widgets are members of the library's own context.
    auto* widgets = dynamic_cast<Drawing::GDIPLUS::GraphicsOutputContext*>(&context);
    // The cast gives null for any other kind of context; the page then ends with its text alone.
    if (widgets == nullptr) {
        return;
    }
    Drawing::RectF button(20.0f, 160.0f, 120.0f, 32.0f);
    widgets->drawButton(u"", u"Print", button, SmartPtr<Drawing::Color>(),
                        SmartPtr<Drawing::Color>(), font(u"DejaVu Sans", 14.0f), false, false);
    Drawing::RectF dimmed(160.0f, 160.0f, 120.0f, 32.0f);
    // The last two arguments are dimmed and flat, as widgetsPage names them: this button is dimmed
    // but not flat, and has a background colour of its own.
    widgets->drawButton(u"", u"Cancel", dimmed, SmartPtr<Drawing::Color>(), rgb(120, 160, 230),
                        font(u"DejaVu Sans", 14.0f), true, false);
    Drawing::RectF check(20.0f, 210.0f, 22.0f, 22.0f);
    widgets->drawCheckbox(u"", false, check, SmartPtr<Drawing::Color>(), SmartPtr<Drawing::Color>(),
                          false, false);
    Drawing::RectF radio(60.0f, 210.0f, 22.0f, 22.0f);
    widgets->drawRadioButton(u"", u"", radio, SmartPtr<Drawing::Color>(),
                             SmartPtr<Drawing::Color>(), false, false);
    Drawing::RectF field(100.0f, 210.0f, 180.0f, 24.0f);
    widgets->drawTextField(u"", u"", 0, false, false, field, SmartPtr<Drawing::Color>(),
                           rgb(250, 240, 200), false, false);
    context.setFill(solid(20, 20, 20));
    context.setFont(font(u"DejaVu Sans", 12.0f));
    // The field itself was given empty strings, so its text is drawn over it here, 6 in from its
    // left edge and 17 below its top.
    context.drawText(u"a text field", 0, 106.0f, 227.0f, 0.0f, false);
}

// Every widget in every combination of dimmed, flat and background.
void widgetsPage(Drawing::IOutputContext& context) {
    noMatrixNoClip(context);
    auto* widgets = dynamic_cast<Drawing::GDIPLUS::GraphicsOutputContext*>(&context);
    // On any other kind of context the page stays empty, but drawDocument still starts and ends
    // it, so the number of pages does not change.
    if (widgets == nullptr) {
        return;
    }
    // A pale page, so that the white parts of the widgets show.
    context.setFill(solid(214, 222, 232));
    context.drawRectangle(0.0f, 0.0f, 440.0f, 320.0f, 0.0f, 0.0f);
    // Indexed by variant, so the order must follow the bits read below: 1 is dimmed, 2 is flat, 3
    // is both.
    const char16_t* headings[] = {u"plain", u"dimmed", u"flat", u"dimmed, flat"};
    float y = 40.0f;
    for (const bool tinted : {false, true}) {
        // Null stands for no background colour in the first four rows; the other four share one
        // tint.
        const SmartPtr<Drawing::Color> background = tinted ? rgb(230, 120, 60) : nullptr;
        for (int variant = 0; variant < 4; ++variant) {
            const bool dimmed = (variant & 1) != 0;
            const bool flat = (variant & 2) != 0;
            // Needed before the first label, as the fill is still the pale colour of the page.
            context.setFill(solid(40, 40, 40));
            context.setFont(font(u"DejaVu Sans", 11.0f));
            // The heading is made a Core::String first, because two plain character pointers can't
            // be added.
            context.drawText(Core::String(headings[variant]) + (tinted ? u", tinted" : u""), 0,
                             20.0f, y + 15.0f, 0.0f, false);
            Drawing::RectF button(130.0f, y, 90.0f, 22.0f);
            widgets->drawButton(u"", u"Button", button, SmartPtr<Drawing::Color>(), background,
                                font(u"DejaVu Sans", 11.0f), dimmed, flat);
            Drawing::RectF check(235.0f, y, 22.0f, 22.0f);
            widgets->drawCheckbox(u"", false, check, SmartPtr<Drawing::Color>(), background, dimmed,
                                  flat);
            Drawing::RectF radio(270.0f, y, 22.0f, 22.0f);
            widgets->drawRadioButton(u"", u"", radio, SmartPtr<Drawing::Color>(), background,
                                     dimmed, flat);
            Drawing::RectF field(305.0f, y, 110.0f, 22.0f);
            widgets->drawTextField(u"", u"", 0, false, false, field, SmartPtr<Drawing::Color>(),
                                   background, dimmed, flat);
            // Eight rows, two backgrounds by four variants, start at 40 and 34 apart: the last
            // starts at 278 and ends at 300, inside the page's 320. Another variant would need a
            // taller page.
            y += 34.0f;
        }
    }
}

} // namespace

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. Each size belongs to the fixed coordinates in its page function, and the two have to
// change together.
const std::vector<DemoPage>& demoDocument() {
    static const std::vector<DemoPage> pages = {
        {"shapes under a matrix and a clip", 480.0f, 320.0f, shapesPage},
        {"outlines, pattern, fragment and image", 480.0f, 360.0f, outlinesPage},
        {"gradients", 400.0f, 400.0f, gradientsPage},
        {"text and form fields", 440.0f, 260.0f, textPage},
        {"form fields in every style", 440.0f, 320.0f, widgetsPage},
    };
    return pages;
}

void drawDocument(Drawing::IOutputContext& context) {
    context.startDocument();
    for (const DemoPage& page : demoDocument()) {
        // Each page has its own size, so it is passed on every start; the drawing has to fall
        // between startPage and endPage.
        context.startPage(Drawing::SizeF(page.width, page.height));
        page.draw(context);
        context.endPage();
    }
    context.endDocument();
}

} // namespace Demo
