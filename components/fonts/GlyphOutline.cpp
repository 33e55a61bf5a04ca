/*
 * Records a FreeType outline as a list of commands and replays it into a sink. read passes
 * FT_Outline_Decompose four static callbacks, which get the object back through the user pointer
 * and append to the list; sendTo walks that list without calling FreeType. The callbacks share the
 * current point, where the next segment starts, and a flag that tells whether a contour still
 * needs its close.
 */
#include "GlyphOutline.h"

#include FT_OUTLINE_H

namespace Drawing::detail {

namespace {

double coordinate(FT_Pos value) {
    return static_cast<double>(value);
}

} // namespace

bool GlyphOutline::read(const FT_Outline& outline) {
    // Starting afresh lets one object read several outlines. The current point needs no reset,
    // because the move that opens a contour sets it before a curve reads it.
    commands.clear();
    contourOpen = false;
    FT_Outline_Funcs funcs{};
    funcs.move_to = &GlyphOutline::moveTo;
    funcs.line_to = &GlyphOutline::lineTo;
    funcs.conic_to = &GlyphOutline::conicTo;
    funcs.cubic_to = &GlyphOutline::cubicTo;
    funcs.shift = 0; // coordinates exactly as stored
    funcs.delta = 0;
    // FT_Outline_Decompose does not write to the outline; its parameter is
    // merely not declared const.
    FT_Outline& readable = const_cast<FT_Outline&>(outline);
    if (FT_Outline_Decompose(&readable, &funcs, this) != 0) {
        return false;
    }
    // Earlier contours were closed by the move that followed them; the last has no such move. An
    // outline without contours leaves the flag false and records nothing.
    closeOpenContour();
    return true;
}

void GlyphOutline::sendTo(GlyphOutlineSink& sink) const {
    for (const Command& c : commands) {
        switch (c.kind) {
        case Kind::Move:
            sink.moveTo(c.x, c.y);
            break;
        case Kind::Line:
            sink.lineTo(c.x, c.y);
            break;
        case Kind::Cubic:
            sink.cubicTo(c.x1, c.y1, c.x2, c.y2, c.x, c.y);
            break;
        case Kind::Close:
            sink.closeContour();
            break;
        }
    }
}

// FreeType starts every contour with a move and leaves its closing implicit.
void GlyphOutline::closeOpenContour() {
    if (contourOpen) {
        commands.push_back({Kind::Close});
        contourOpen = false;
    }
}

void GlyphOutline::endAt(const FT_Vector& to) {
    currentX = coordinate(to.x);
    currentY = coordinate(to.y);
}

int GlyphOutline::moveTo(const FT_Vector* to, void* user) {
    GlyphOutline& self = *static_cast<GlyphOutline*>(user);
    // Must come before the new move is recorded, or the close would land in the wrong contour.
    self.closeOpenContour();
    self.commands.push_back({Kind::Move, 0, 0, 0, 0, coordinate(to->x), coordinate(to->y)});
    self.contourOpen = true;
    self.endAt(*to);
    // A nonzero result from a callback would make FT_Outline_Decompose stop and read return false.
    return 0;
}

int GlyphOutline::lineTo(const FT_Vector* to, void* user) {
    GlyphOutline& self = *static_cast<GlyphOutline*>(user);
    self.commands.push_back({Kind::Line, 0, 0, 0, 0, coordinate(to->x), coordinate(to->y)});
    self.endAt(*to);
    return 0;
}

// A quadratic from p0 via c to p is the cubic with control points
// p0 + 2/3 (c - p0) and p + 2/3 (c - p): the same curve, not an approximation.
int GlyphOutline::conicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    GlyphOutline& self = *static_cast<GlyphOutline*>(user);
    const double cx = coordinate(control->x);
    const double cy = coordinate(control->y);
    const double x = coordinate(to->x);
    const double y = coordinate(to->y);
    // With start 0, control 30 and end 90, x1 is 20 and x2 is 90 - 40 = 50. The current point must
    // still be the segment's start here, so endAt runs last.
    const double x1 = self.currentX + 2.0 / 3.0 * (cx - self.currentX);
    const double y1 = self.currentY + 2.0 / 3.0 * (cy - self.currentY);
    const double x2 = x + 2.0 / 3.0 * (cx - x);
    const double y2 = y + 2.0 / 3.0 * (cy - y);
    self.commands.push_back({Kind::Cubic, x1, y1, x2, y2, x, y});
    self.endAt(*to);
    return 0;
}

int GlyphOutline::cubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to,
                          void* user) {
    GlyphOutline& self = *static_cast<GlyphOutline*>(user);
    self.commands.push_back({Kind::Cubic, coordinate(control1->x), coordinate(control1->y),
                             coordinate(control2->x), coordinate(control2->y), coordinate(to->x),
                             coordinate(to->y)});
    self.endAt(*to);
    return 0;
}

} // namespace Drawing::detail
