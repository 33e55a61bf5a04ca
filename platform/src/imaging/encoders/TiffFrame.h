#pragma once
// One TIFF frame (IFD): which layout the image is written in and the writing.
//
// Layout by EncoderCompression and EncoderColorDepth:
//   CCITT3, CCITT4, Rle, or depth 1 → bilevel, 1 bit, min-is-white: colours
//       are thresholded at 50 % luminance (blackBit()).
//   depth 24 → RGB 8-bit; depth 32 → RGBA 8-bit, unassociated alpha.
//   depth 8 → 8-bit palette: an indexed image keeps its colours and indices,
//       any other is reduced to the halftone palette.
//   depth 4 → 4-bit palette: an indexed image whose palette fits in 16
//       entries keeps it, any other is reduced to the 16 standard colours.
//   no depth → indexed images as a palette of their own bit depth, formats
//       with alpha as RGBA, the rest as RGB.
// Compression codes: LZW → 5, CCITT3 → 3 (T.4), CCITT4 → 4 (T.6), Rle → 2
// (modified Huffman), None → 1. Resolution tags carry the image dpi.

#include "imaging/encoders/SourceImage.h"
#include "platform/GdiplusImaging.h"

#include <tiffio.h>

#include <optional>

namespace Gdiplus::Encoders {

struct TiffSettings {
    ULONG compression = EncoderValueCompressionLZW; // an EncoderValueCompression*
    std::optional<ULONG> colorDepth;
};

// Settings of params on top of defaults; a value outside the lists above →
// InvalidParameter.
Status readTiffSettings(const EncoderParameters* params, const TiffSettings& defaults,
                        TiffSettings& out);

// Writes image as the next directory of tiff. started tells whether the
// frame reached the file: invalid settings and an image that cannot be locked
// fail before that; a failure after it leaves the file unable to take frames.
Status writeTiffFrame(TIFF* tiff, const SourceImage& image, const TiffSettings& settings,
                      bool& started);

} // namespace Gdiplus::Encoders
