#pragma once

#include "Core/SmartPtr.h"
#include "Drawing/Path.h"
#include "Fonts/GlyphOutlineSink.h"
#include "FreeType/QuarterTurn.h"

#include <vector>

namespace FreeType::detail {

// Collects the outlines of a run of glyphs, each placed on the page, into the
// fewest paths that an even-odd fill paints as a nonzero fill would: a glyph
// whose box overlaps the box of a glyph already in the current path starts a
// new path (overlapping ink would cancel out under even-odd). Boxes include
// the control points, which only makes the test more careful.
class GlyphRun final : public Drawing::GlyphOutlineSink {
public:
    // scale: page units per design unit; turn: how the glyphs' axes lie on
    // the page.
    GlyphRun(double scale, const QuarterTurn& turn);

    // Starts the next glyph, whose baseline origin is the page point (x, y);
    // its outline then arrives through the sink operations.
    void beginGlyph(double x, double y);
    // Ends the glyph begun last and places it in a path.
    void endGlyph();
    // The paths made, in the order their glyphs came; empty when no glyph
    // had any outline.
    std::vector<Core::SmartPtr<Drawing::Path>> takePaths();

    void moveTo(double x, double y) override;
    void lineTo(double x, double y) override;
    void cubicTo(double x1, double y1, double x2, double y2, double x, double y) override;
    void closeContour() override;

private:
    struct Box {
        float left, top, right, bottom;
        bool overlaps(const Box& other) const {
            return left < other.right && other.left < right && top < other.bottom &&
                   other.top < bottom;
        }
    };

    // Page point of the design-unit point (x, y) of the current glyph.
    Drawing::PointF place(double x, double y);
    void finishPath();

    // Long runs are split regardless, so that the overlap test stays cheap.
    static constexpr std::size_t kMaxGlyphsPerPath = 256;

    double scale;
    QuarterTurn turn;
    double originX = 0.0;
    double originY = 0.0;

    std::vector<Drawing::PathCommand> glyph; // the current glyph, on the page
    Box glyphBox{};
    bool glyphHasPoints = false;

    Core::SmartPtr<Drawing::Path> path;
    std::vector<Box> pathBoxes;
    std::vector<Core::SmartPtr<Drawing::Path>> paths;
};

} // namespace FreeType::detail
