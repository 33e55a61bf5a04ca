#include "DemoPage.h"

#include "Drawing/Brush.h"
#include "Drawing/Color.h"
#include "Drawing/Matrix.h"
#include "Drawing/Path.h"

#include <cmath>
#include <numbers>

namespace Demo {

namespace {

using Core::SmartPtr;

SmartPtr<Drawing::Brush> solid(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                               float opacity = 1.0f) {
    return SmartPtr<Drawing::Brush>(new Drawing::SolidColorBrush(
        SmartPtr<Drawing::Color>(new Drawing::RGBColor(r, g, b)), opacity));
}

SmartPtr<Drawing::Path> star(float cx, float cy, float radius) {
    SmartPtr<Drawing::Path> path(new Drawing::Path());
    // A five-pointed star drawn in one stroke: its centre pentagon is
    // crossed twice, so the even-odd rule leaves it empty.
    for (int i = 0; i < 5; ++i) {
        const double angle = -std::numbers::pi / 2.0 + i * 4.0 * std::numbers::pi / 5.0;
        const auto x = static_cast<float>(static_cast<double>(cx) +
                                          static_cast<double>(radius) * std::cos(angle));
        const auto y = static_cast<float>(static_cast<double>(cy) +
                                          static_cast<double>(radius) * std::sin(angle));
        if (i == 0) {
            path->moveTo(x, y);
        } else {
            path->lineTo(x, y);
        }
    }
    path->close();
    return path;
}

} // namespace

void drawPage(Drawing::IOutputContext& context) {
    context.startPage(Drawing::SizeF(kPageWidth, kPageHeight));

    // A pale band across the page, drawn without matrix or clip.
    context.setFill(solid(230, 236, 245));
    context.drawRectangle(0.0f, 0.0f, kPageWidth, 60.0f, 0.0f, 0.0f);

    // Three rectangles under a rotation about (120, 180) and a scale.
    Drawing::Matrix matrix;
    matrix.translate(120.0f, 180.0f);
    matrix.rotate(20.0f);
    matrix.scale(1.5f, 1.0f);
    context.setTransform(matrix);
    context.setFill(solid(200, 40, 40));
    context.drawRectangle(-50.0f, -50.0f, 60.0f, 60.0f, 0.0f, 0.0f);
    context.setFill(solid(40, 140, 60, 0.75f));
    context.drawRectangle(-20.0f, -20.0f, 60.0f, 60.0f, 0.0f, 0.0f);
    context.setFill(solid(40, 70, 200, 0.5f));
    context.drawEllipse(10.0f, 10.0f, 40.0f, 25.0f);
    context.setTransform(Drawing::Matrix());

    // On the right, a clip of two overlapping circles: only their overlap,
    // a lens, shows the stripes and the star drawn under it.
    Core::Vector<SmartPtr<Drawing::Path>> clip;
    for (float cx : {320.0f, 380.0f}) {
        SmartPtr<Drawing::Path> circle =
            Drawing::PathCommand::rectangle(cx - 80.0f, 110.0f, 160.0f, 160.0f, 80.0f, 80.0f);
        clip.add(circle);
    }
    context.setClip(clip);
    for (int i = 0; i < 12; ++i) {
        context.setFill(i % 2 == 0 ? solid(250, 170, 30) : solid(90, 40, 120));
        context.drawRectangle(240.0f + static_cast<float>(i) * 18.0f, 100.0f, 18.0f, 180.0f, 0.0f,
                              0.0f);
    }
    context.setFill(solid(255, 255, 255, 0.85f));
    context.drawPath(star(350.0f, 190.0f, 70.0f));
    context.setClip(Core::Vector<SmartPtr<Drawing::Path>>());

    context.endPage();
}

} // namespace Demo
