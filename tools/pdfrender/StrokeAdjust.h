#pragma once

#include "Affine.h"

#include "Core/SmartPtr.h"
#include "Drawing/Path.h"

#include <optional>

class GfxPath;

namespace PdfRender {

// Poppler's Cairo output adjusts strokes no wider than a device pixel along
// either axis so that they come out sharp: the width becomes one device
// pixel (the smaller of the two axes' pixel sizes in user space), and every
// point that starts or ends a horizontal or vertical line (within half a
// pixel) moves to the centre of its device pixel. A 0.4 pt table rule at
// 96 dpi is then one black pixel row, not two grey ones.
struct AdjustedStroke {
    double width = 0.0;                 // user units
    Core::SmartPtr<Drawing::Path> path; // user space, as toModelPath makes it
};

// Whether a line width (user units) is at most one device pixel along both
// axes of device space under userToDevice, the test Poppler's Cairo output
// makes whenever the line width or the transform changes.
bool isThinStroke(const Affine& userToDevice, double width);

// The adjusted stroke for a path of line width `width` (user units) under
// userToDevice (device pixels with pixel centres on whole coordinates, as
// the replay's surfaces have them); nothing when the stroke is wider than a
// device pixel, the matrix cannot be inverted or the path cannot be drawn.
// alignPoints false keeps the points where they are and only widens the
// line to a device pixel (see ReplayOutputDev::updateLineWidth for when
// Poppler does that).
std::optional<AdjustedStroke> adjustThinStroke(const GfxPath* path, const Affine& userToDevice,
                                               double width, bool alignPoints = true);

} // namespace PdfRender
