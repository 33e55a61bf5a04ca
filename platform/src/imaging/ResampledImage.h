#pragma once
// Images whose device extent reaches beyond Cairo's range. Pixman keeps the
// device → image transform in 16.16 fixed point: an image magnified far enough
// to reach beyond the range of DeviceRange samples one image point
// everywhere. Such a draw is resampled here instead, one device pixel at a
// time in double precision, with the sampling rules pixman follows in range:
// nearest takes the pixel whose cell holds the device pixel's centre (a
// centre on a cell boundary goes to the lower one), bilinear interpolates the
// four nearest pixel centres, and outside the image is transparent.

#include "core/Affine.h"

#include <cairo.h>

namespace Gdiplus::detail {

// Whether an image of width × height pixels, placed by toDevice (image
// surface pixel space → Cairo device space), reaches beyond the range.
bool imageBeyondRange(const Affine& toDevice, int width, int height);

// Paints source through toDevice with cr's operator and clip; only the device
// pixels of the surface (surfaceWidth × surfaceHeight) are sampled.
void paintResampled(cairo_t* cr, cairo_surface_t* source, const Affine& toDevice, bool nearest,
                    int surfaceWidth, int surfaceHeight);

} // namespace Gdiplus::detail
