#pragma once
// The object behind GpPath*: an outline plus the figure-building state of the
// Add* calls.

#include "geometry/PathData.h"
#include "platform/GdiplusGpTypes.h"

namespace Gdiplus {

class GpPath {
public:
    detail::PathData data;
    // True when the next Add* call must open a new figure (after creation,
    // StartFigure, CloseFigure and closed shapes such as ellipses).
    bool startNewFigure = true;

    // Opens a figure at (x, y) or, when a figure is open and (x, y) differs from
    // its last point, joins it with a straight segment.
    void beginSegmentAt(REAL x, REAL y);
    void closeFigure();
};

} // namespace Gdiplus
