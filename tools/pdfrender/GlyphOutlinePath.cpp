/*
 * Collects the segments a font program reports for one glyph and copies them into a drawing path.
 * Points pass through accept() first, and its verdict latches: after one bad coordinate nothing
 * more is added. path() hands over whatever was collected without looking at that verdict, so
 * finished() has to be asked first.
 */
#include "GlyphOutlinePath.h"

#include <cmath>

namespace PdfRender {

GlyphOutlinePath::GlyphOutlinePath() = default;

Core::SmartPtr<Drawing::Path> GlyphOutlinePath::path() const {
    auto outline = Core::makeSmart<Drawing::Path>();
    outline->reserve(static_cast<int>(commands.size()));
    for (const Drawing::PathCommand& command : commands) {
        outline->addCommand(command);
    }
    return outline;
}

// The test is negated so that NaN, which fails both comparisons, is refused like an infinity.
// Nothing sets sound back to true, so good points that follow are refused too.
bool GlyphOutlinePath::accept(double x, double y) {
    if (!(std::fabs(x) <= kMaxDesignUnits && std::fabs(y) <= kMaxDesignUnits)) {
        sound = false;
    }
    return sound;
}

// A move leaves drawn false: an outline of moves alone has nothing to fill.
void GlyphOutlinePath::moveTo(double x, double y) {
    if (accept(x, y)) {
        Drawing::PathCommand command;
        command.kind = Drawing::PathCommand::MoveTo;
        command.x = static_cast<float>(x);
        command.y = static_cast<float>(y);
        commands.push_back(command);
    }
}

void GlyphOutlinePath::lineTo(double x, double y) {
    if (accept(x, y)) {
        Drawing::PathCommand command;
        command.kind = Drawing::PathCommand::LineTo;
        command.x = static_cast<float>(x);
        command.y = static_cast<float>(y);
        commands.push_back(command);
        drawn = true;
    }
}

void GlyphOutlinePath::cubicTo(double x1, double y1, double x2, double y2, double x, double y) {
    if (accept(x1, y1) && accept(x2, y2) && accept(x, y)) {
        Drawing::PathCommand command;
        command.kind = Drawing::PathCommand::CurveTo;
        command.x1 = static_cast<float>(x1);
        command.y1 = static_cast<float>(y1);
        command.x2 = static_cast<float>(x2);
        command.y2 = static_cast<float>(y2);
        command.x = static_cast<float>(x);
        command.y = static_cast<float>(y);
        commands.push_back(command);
        drawn = true;
    }
}

void GlyphOutlinePath::closeContour() {
    if (sound) {
        Drawing::PathCommand command;
        command.kind = Drawing::PathCommand::Close;
        commands.push_back(command);
    }
}

} // namespace PdfRender
