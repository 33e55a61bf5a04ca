#pragma once

#include "Affine.h"
#include "PathConversion.h"

#include <vector>

class GfxPath;

namespace PdfRender {

// Poppler's Cairo output paints mesh shadings with Cairo's own mesh
// rasteriser, which colours every pixel a patch touches (no anti-aliasing,
// none of the partly covered edge pixels left out). The replay paints a mesh
// as Poppler's small fills, aliased so that their shared edges leave no
// seams; an aliased fill colours only the pixels whose centres it covers,
// which leaves the mesh's border one pixel short on most sides.
//
// meshPixelCover grows the path (mapped by userToDevice to device pixels with
// pixel centres on whole coordinates, as the replay's surfaces have them) so
// that filling it aliased colours exactly the pixels whose squares meet the
// path: by half a pixel on every side, then a 256th of a pixel right and down,
// so that a side on a pixel edge takes the pixel after it as Cairo does (a
// patch from 80 to 400 colours pixels 80 to 400). The result is the union of
// the grown subpaths, as device polygons whose even-odd interior it is; empty
// for a path without area or with points that are not finite.
std::vector<Polygon> meshPixelCover(const GfxPath* path, const Affine& userToDevice);

} // namespace PdfRender
