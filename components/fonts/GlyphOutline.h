#pragma once

#include "Fonts/GlyphOutlineSink.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <vector>

namespace Drawing::detail {

// A glyph outline copied out of FreeType's glyph slot, so that the slot (and
// the face's lock) can be let go before anyone else's code sees the outline.
// Units are those of the FT_Outline it was read from; quadratic segments are
// raised to cubics exactly and every contour is closed explicitly.
class GlyphOutline {
public:
    // False when FreeType finds the outline malformed; the recording is then
    // incomplete and must not be sent.
    bool read(const FT_Outline& outline);
    void sendTo(GlyphOutlineSink& sink) const;

private:
    enum class Kind { Move, Line, Cubic, Close };
    struct Command {
        Kind kind;
        double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0, x = 0.0, y = 0.0;
    };

    static int moveTo(const FT_Vector* to, void* user);
    static int lineTo(const FT_Vector* to, void* user);
    static int conicTo(const FT_Vector* control, const FT_Vector* to, void* user);
    static int cubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to,
                       void* user);
    void closeOpenContour();
    void endAt(const FT_Vector& to);

    std::vector<Command> commands;
    bool contourOpen = false;
    double currentX = 0.0;
    double currentY = 0.0;
};

} // namespace Drawing::detail
