/*
 * Converts glyph outlines to page coordinates and groups them into paths. For each glyph the calls
 * run beginGlyph, the outline operations, then endGlyph; takePaths comes once after the last
 * glyph. Commands wait in a buffer, along with their bounding box, until endGlyph knows which path
 * they belong to.
 */
#include "GlyphRun.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

namespace FreeType::detail {

namespace {

// Double to float without the undefined behaviour of an out-of-range cast:
// values beyond the float range stay at its ends.
float toFloat(double value) {
    return static_cast<float>(
        std::clamp(value, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

} // namespace

GlyphRun::GlyphRun(double pageUnitsPerDesignUnit, const QuarterTurn& glyphTurn)
    : scale(pageUnitsPerDesignUnit), turn(glyphTurn) {}

void GlyphRun::beginGlyph(double x, double y) {
    originX = x;
    originY = y;
    glyph.clear();
    glyphHasPoints = false;
}

// Design units have y up; on the page y points down, so the glyph's own y is
// negated before the glyph's axes are turned onto the page.
Drawing::PointF GlyphRun::place(double x, double y) {
    const double localX = x * scale;
    const double localY = -y * scale;
    // With scale 0.01, origin (100, 50) and no turn, design point (500, 700) becomes local (5, -7)
    // and lands at (105, 43).
    const Drawing::PointF p(toFloat(originX + turn.xx * localX + turn.xy * localY),
                            toFloat(originY + turn.yx * localX + turn.yy * localY));
    // The first point sets the box by itself; growing it from zeros would stretch it to the page
    // origin and report false overlaps.
    if (!glyphHasPoints) {
        glyphBox = {p.x, p.y, p.x, p.y};
        glyphHasPoints = true;
    } else {
        glyphBox.left = std::min(glyphBox.left, p.x);
        glyphBox.top = std::min(glyphBox.top, p.y);
        glyphBox.right = std::max(glyphBox.right, p.x);
        glyphBox.bottom = std::max(glyphBox.bottom, p.y);
    }
    return p;
}

void GlyphRun::moveTo(double x, double y) {
    const Drawing::PointF p = place(x, y);
    Drawing::PathCommand c;
    c.kind = Drawing::PathCommand::MoveTo;
    c.x = p.x;
    c.y = p.y;
    glyph.push_back(c);
}

void GlyphRun::lineTo(double x, double y) {
    const Drawing::PointF p = place(x, y);
    Drawing::PathCommand c;
    c.kind = Drawing::PathCommand::LineTo;
    c.x = p.x;
    c.y = p.y;
    glyph.push_back(c);
}

void GlyphRun::cubicTo(double x1, double y1, double x2, double y2, double x, double y) {
    // Placing all three points makes the box enclose the whole curve, which stays within the hull
    // of its end and control points.
    const Drawing::PointF p1 = place(x1, y1);
    const Drawing::PointF p2 = place(x2, y2);
    const Drawing::PointF p = place(x, y);
    Drawing::PathCommand c;
    c.kind = Drawing::PathCommand::CurveTo;
    c.x1 = p1.x;
    c.y1 = p1.y;
    c.x2 = p2.x;
    c.y2 = p2.y;
    c.x = p.x;
    c.y = p.y;
    glyph.push_back(c);
}

void GlyphRun::closeContour() {
    Drawing::PathCommand c;
    c.kind = Drawing::PathCommand::Close;
    glyph.push_back(c);
}

void GlyphRun::endGlyph() {
    if (!glyphHasPoints) {
        return; // an empty glyph (a space) adds nothing
    }
    // Only the current path's boxes matter, since separately filled paths cannot cancel each
    // other. Boxes that merely share an edge do not count as overlapping.
    const bool overlaps = std::any_of(pathBoxes.begin(), pathBoxes.end(),
                                      [&](const Box& box) { return box.overlaps(glyphBox); });
    // With 256 glyphs already in the path, the 257th opens a new one even without an overlap.
    if (overlaps || pathBoxes.size() >= kMaxGlyphsPerPath) {
        finishPath();
    }
    if (path.isNull()) {
        path = Core::makeSmart<Drawing::Path>();
    }
    // Copied only after the choice of path, so a glyph is never split between two.
    for (const Drawing::PathCommand& c : glyph) {
        path->addCommand(c);
    }
    pathBoxes.push_back(glyphBox);
}

void GlyphRun::finishPath() {
    if (!path.isNull()) {
        paths.push_back(std::move(path));
        path.reset();
    }
    // The boxes describe the path just closed; kept, they would force needless splits in the next
    // one.
    pathBoxes.clear();
}

std::vector<Core::SmartPtr<Drawing::Path>> GlyphRun::takePaths() {
    // The last path is still open here; without this its glyphs would be lost.
    finishPath();
    return std::move(paths);
}

} // namespace FreeType::detail
