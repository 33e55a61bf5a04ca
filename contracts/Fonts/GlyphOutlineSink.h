#pragma once

#include "Core/Export.h"

namespace Drawing {

// Receives one glyph outline from FontProgram::decomposeGlyph. Coordinates are
// in the font's design units, y pointing up, relative to the glyph's origin on
// the baseline. Every contour starts with moveTo and ends with closeContour;
// curves arrive as cubic Beziers (quadratic TrueType segments are raised to
// cubics exactly, so nothing is approximated).
class ORVANE_API GlyphOutlineSink {
public:
    GlyphOutlineSink() = default;
    GlyphOutlineSink(const GlyphOutlineSink&) = default;
    GlyphOutlineSink& operator=(const GlyphOutlineSink&) = default;
    virtual ~GlyphOutlineSink();

    virtual void moveTo(double x, double y) = 0;
    virtual void lineTo(double x, double y) = 0;
    virtual void cubicTo(double x1, double y1, double x2, double y2, double x, double y) = 0;
    virtual void closeContour() = 0;
};

} // namespace Drawing
