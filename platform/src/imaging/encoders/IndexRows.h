#pragma once
// An image's rows as one palette index per pixel (one byte each), for the
// formats that store indices: the image's own indices, or its colours reduced
// to the halftone palette, to the 16 standard colours, or to black and white.

#include "imaging/encoders/LockedRows.h"

#include <array>
#include <vector>

namespace Gdiplus::Encoders {

enum class IndexMapping {
    // The indices of an indexed image, optionally passed through a remap table.
    SourceIndices,
    // Nearest halftone entry of each colour (alpha ignored).
    Halftone,
    // Nearest of the halftone palette's 16 standard colours.
    StandardColours,
    // 1 for black, 0 for white, by the luminance threshold of blackBit().
    Bilevel,
};

class IndexRows {
public:
    // remap (SourceIndices only, may be null) maps every source index to the
    // index written; it must outlive the object.
    IndexRows(const SourceImage& image, IndexMapping mapping,
              const std::array<BYTE, 256>* remap = nullptr);

    // width indices of row y, valid until the next call; nullptr on failure.
    const BYTE* row(UINT y);
    Status status() const { return rows_.status(); }

private:
    UINT width_;
    unsigned sourceBits_;
    IndexMapping mapping_;
    const std::array<BYTE, 256>* remap_;
    LockedRows rows_;
    std::vector<BYTE> out_;
};

} // namespace Gdiplus::Encoders
