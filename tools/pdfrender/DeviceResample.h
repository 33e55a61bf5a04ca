#pragma once

#include "Affine.h"
#include "ImageDecoding.h"
#include "OffscreenRaster.h"

#include "Core/ByteArray.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace PdfRender {

// An image resampled onto whole device pixels: B, G, R, A bytes with
// straight alpha, pixel (0, 0) on device pixel (box.x0, box.y0).
struct DeviceImage {
    PixelBox box;
    Core::ByteArray pixels;
};

// True when m maps the axes onto the axes (no rotation or shear), which is
// how nearly every image of a document is placed.
bool isAxisAligned(const Affine& m);

// Resamples an image whose pixel grid (pixel (u, v) spanning [u, u + 1] x
// [v, v + 1]) is placed by the axis-aligned map imageToDevice onto device
// pixels (pixel centres on whole coordinates), as Poppler's cairo output
// draws a reduced image: every device pixel is the weighted average of the
// source pixels under a box as wide as the reduction, centred on the pixel's
// centre (a trapezoid of source pixels, the kernel of Cairo's "good" filter;
// below a reduction of 4/3 the box is one source pixel wide, which is the
// bilinear filter), with the image's edge pixels repeated beyond it. The
// device pixels that the image's rectangle covers only in part keep that
// part as coverage in their alpha, as a filled rectangle leaves them.
//
// Only the pixels inside limit (device pixels that can show) are made.
// Nothing when none is left, the map is not axis-aligned, or the rows it
// works on would exceed kMaxWorkBytes: the caller draws the image its own
// way. Beside the result it holds one source row and the filtered rows
// that a device row reads.
std::optional<DeviceImage> resampleOntoDevice(const DecodedImage& image,
                                              const Affine& imageToDevice, const PixelBox& limit);

// Writes source row v (width pixels as in DecodedImage) to out.
using SourceRows = std::function<void(int v, std::uint8_t* out)>;

// The same for a width x height image whose rows readRow makes as they are
// needed, so that the whole image never has to exist: rows are asked for
// top to bottom, each at most once, and those that no device pixel reads
// (beyond limit) are not asked for. When the result is nothing, no row was
// asked for.
std::optional<DeviceImage> resampleOntoDevice(int width, int height, const SourceRows& readRow,
                                              const Affine& imageToDevice, const PixelBox& limit);

// The most that resampleOntoDevice holds of horizontally filtered source
// rows (as wide as the result, four floats a pixel) at once.
constexpr std::size_t kMaxWorkBytes = std::size_t{64} << 20;

} // namespace PdfRender
