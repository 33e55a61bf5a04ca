#pragma once

#include "Affine.h"
#include "PathConversion.h"

#include <vector>

class GfxPath;

namespace PdfRender {

// The area a stroke of the path covers, in device pixels, as polygons whose
// even-odd interior is that area: the clip a document asks for with a
// stroke-path clip. widthPixels is the line width in device pixels (the
// average of the two axes for a non-uniform matrix); cap and join take the
// PDF values (0 butt/miter, 1 round, 2 square/bevel). Dashes are not applied.
std::vector<Polygon> strokeOutline(const GfxPath* path, const Affine& userToDevice,
                                   double widthPixels, int cap, int join, double miterLimit);

} // namespace PdfRender
