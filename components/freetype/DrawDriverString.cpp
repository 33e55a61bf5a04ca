/*
 * Draws a string as filled glyph outlines: each character's outline is scaled from design units,
 * turned by the direction and collected in one GlyphRun, whose paths are then filled in order on
 * the context. The context is not touched until the whole string is collected, so a string without
 * ink leaves its fill as it was.
 */
#include "FreeType/DrawDriverString.h"

#include "Core/Exception.h"
#include "Fonts/CodePoints.h"
#include "GlyphRun.h"

#include <cmath>

namespace FreeType {

void drawDriverString(Core::SmartPtr<Drawing::IOutputContext> context, const char16_t* text,
                      int length, Core::SmartPtr<Drawing::FontProgram> program,
                      Core::SmartPtr<Drawing::Brush> fill, const Drawing::PointF* positions,
                      float fontSize, Drawing::ImageEncodingProperties properties,
                      TextDirection direction) {
    // Outlines are resolution-independent: the raster settings change nothing
    // here, the context's own smoothing applies when it fills the paths.
    static_cast<void>(properties);
    // These checks come before the empty-string return, so a missing context, program or position
    // array raises even when there is nothing to draw.
    if (context.isNull() || program.isNull() || positions == nullptr ||
        (text == nullptr && length > 0)) {
        Core::raise(Core::NullPointerException(), __FILE_NAME__, __LINE__);
    }
    // Keeps the index into kQuarterTurns below within the known directions.
    if (direction < TextDirectionLeftToRight || direction > TextDirectionRotated270) {
        Core::raise(Core::UnreacheableCodeException(), __FILE_NAME__, __LINE__);
    }
    const Drawing::FontMetrics metrics = program->getMetrics();
    if (length <= 0 || !std::isfinite(fontSize) || !(fontSize > 0.0f) || metrics.unitsPerEm <= 0) {
        return;
    }

    const double scale = static_cast<double>(fontSize) / metrics.unitsPerEm;
    const QuarterTurn& turn = kQuarterTurns[direction];
    // From the ascender-line point to the baseline origin: the ascent along
    // the glyphs' downward axis, turned like the glyphs.
    const double ascent = metrics.ascender * scale;
    // With 1000 units per em, an ascender of 800 and size 10, the ascent is 8; an unturned glyph
    // (xy 0, yy 1) gets its baseline 8 below the given point.
    const double toBaselineX = turn.xy * ascent;
    const double toBaselineY = turn.yy * ascent;
    const int synthesis = program->getSynthesis();

    detail::GlyphRun run(scale, turn);
    for (int i = 0; i < length;) {
        const Drawing::CodePointAt character = Drawing::codePointAt(text, length, i);
        // Positions go by UTF-16 unit, not by character: after a two-unit character at index 3,
        // the next one uses positions[5].
        const Drawing::PointF& at = positions[i];
        // Must come before the skip below, or a non-finite position would loop forever.
        i += character.units;
        if (!std::isfinite(at.x) || !std::isfinite(at.y)) {
            continue;
        }
        run.beginGlyph(static_cast<double>(at.x) + toBaselineX,
                       static_cast<double>(at.y) + toBaselineY);
        // On failure endGlyph is not called, and the next beginGlyph discards whatever part of the
        // outline had arrived.
        if (program->decomposeGlyph(program->getGlyphIndex(character.codePoint), synthesis, run)) {
            run.endGlyph();
        }
    }

    const std::vector<Core::SmartPtr<Drawing::Path>> paths = run.takePaths();
    if (paths.empty()) {
        return;
    }
    context->setFill(fill);
    for (const Core::SmartPtr<Drawing::Path>& path : paths) {
        context->drawPath(path);
    }
}

} // namespace FreeType
