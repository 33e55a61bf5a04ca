#pragma once

#include "Core/SmartPtr.h"
#include "Drawing/Path.h"
#include "Fonts/GlyphOutlineSink.h"

#include <vector>

namespace PdfRender {

// A glyph outline from FontProgram::decomposeGlyph as a model path, in the
// font's design units with y up (the caller's matrix maps them to the page).
// Coordinates beyond kMaxDesignUnits (a damaged program) end the outline:
// finished() then reports false and the glyph is not drawn.
class GlyphOutlinePath final : public Drawing::GlyphOutlineSink {
public:
    GlyphOutlinePath();

    void moveTo(double x, double y) override;
    void lineTo(double x, double y) override;
    void cubicTo(double x1, double y1, double x2, double y2, double x, double y) override;
    void closeContour() override;

    // True when the outline arrived whole and has something to fill.
    bool finished() const { return sound && drawn; }
    // The outline as a path of just the size it needs: outlines are kept
    // for a document's glyphs, a few hundred of them to a page.
    Core::SmartPtr<Drawing::Path> path() const;

    // Far beyond any em (fonts use up to 16384 units per em).
    static constexpr double kMaxDesignUnits = 1.0e6;

private:
    bool accept(double x, double y);

    std::vector<Drawing::PathCommand> commands;
    bool sound = true;
    bool drawn = false;
};

} // namespace PdfRender
