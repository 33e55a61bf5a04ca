#pragma once

#include "Core/SmartPtr.h"

namespace Drawing {

class Path;

// One command of a path outline. Which points count depends on the kind.
struct PathCommand {
    enum Kind : int {
        MoveTo = 2,  // (x, y)
        Close = 3,   // none
        LineTo = 4,  // (x, y)
        CurveTo = 5, // cubic Bezier via (x1, y1), (x2, y2) to (x, y)
    };

    int kind = MoveTo;
    float x = 0.0f, y = 0.0f;
    float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;

    // A closed rectangle path; with rx, ry > 0 its corners are quarter
    // ellipses of those radii (each clamped to half the side).
    static ORVANE_API Core::SmartPtr<Path> rectangle(float x, float y, float w, float h, float rx,
                                                     float ry);
};

} // namespace Drawing
