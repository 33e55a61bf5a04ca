#pragma once

#include "Affine.h"

#include "Core/SmartPtr.h"
#include "Drawing/Path.h"

class GfxPath;

namespace PdfRender {

// The drawing model fills and clips every path with the even-odd rule. A PDF
// path painted with the nonzero rule has the same interior under both rules
// unless its subpaths overlap with the same orientation or cross themselves;
// then the even-odd fill would punch holes that the document does not have.
//
// NonZeroFill decides which case a path is and, for the second, computes the
// nonzero interior as non-overlapping polygons (outer outlines and holes),
// whose even-odd interior is the nonzero interior of the original.
struct NonZeroOutline {
    // The path to use: the original, or the rewritten polygons, both mapped
    // from user space by userToOutput.
    Core::SmartPtr<Drawing::Path> path;
    bool rewritten = false;
};

// userToDevice maps the path's user space to device pixels: the rewritten
// polygons follow the curves to within a tenth of a pixel.
NonZeroOutline nonZeroOutline(const GfxPath* path, const Affine& userToDevice,
                              const Affine& userToOutput);

} // namespace PdfRender
