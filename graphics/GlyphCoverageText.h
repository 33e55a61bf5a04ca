#pragma once
// The FreeType route's glyphs drawn from kept coverage: each glyph outline is
// scan converted once per size, direction and sub-pixel phase and then
// composited wherever it recurs (platform/GlyphCoverageCache.h), instead of
// being decomposed and filled as a path at every occurrence.

#include "Core/SmartPtr.h"
#include "Core/String.h"
#include "Core/Vector.h"
#include "Drawing/Geometry.h"
#include "Fonts/FontProgram.h"
#include "FreeType/DrawDriverString.h"
#include "platform/Gdiplus.h"
#include "platform/GlyphCoverageCache.h"

#include <unordered_set>
#include <vector>

namespace Drawing::GDIPLUS {

class GlyphCoverageText {
public:
    // Draws the glyphs of text as FreeType::drawDriverString places them
    // (positions on the ascender line, fontSize the em in the surface's
    // world units, direction the quarter turn), on surface whose clip and
    // matrix are already in force. False, having drawn nothing, when the
    // surface's state or the brush rule out kept coverage; the caller then
    // takes the path route.
    bool draw(Gdiplus::Graphics& surface, const Gdiplus::Brush& brush, const Core::String& text,
              const Core::SmartPtr<Drawing::FontProgram>& program,
              const Core::Vector<Drawing::PointF>& positions, float fontSize,
              FreeType::TextDirection direction);

    const Gdiplus::GlyphCoverageCache& cache() const { return coverage; }

private:
    Gdiplus::GlyphCoverageCache coverage;
    // Keys name programs by address; every program named is held here, so
    // that no other program can come to live at an address a key still uses.
    std::unordered_set<const Drawing::FontProgram*> known;
    std::vector<Core::SmartPtr<Drawing::FontProgram>> held;
};

} // namespace Drawing::GDIPLUS
