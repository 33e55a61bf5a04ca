/*
 * Turns each image row into one index byte per pixel in a single reused buffer. Source indices are
 * unpacked and optionally remapped; the other mappings read the row as 24bpp and reduce each
 * colour. A failed read yields null, with the reason kept by the row reader.
 */
#include "imaging/encoders/IndexRows.h"

#include "imaging/encoders/HalftonePalette.h"
#include "imaging/encoders/RowOps.h"

namespace Gdiplus::Encoders {
namespace {

PixelFormat lockFormatFor(const SourceImage& image, IndexMapping mapping) {
    return mapping == IndexMapping::SourceIndices ? image.format : PixelFormat24bppRGB;
}

BYTE mapColour(IndexMapping mapping, unsigned r, unsigned g, unsigned b) {
    switch (mapping) {
    case IndexMapping::Halftone:
        return nearestHalftone(r, g, b);
    case IndexMapping::StandardColours:
        return nearestStandardColour(r, g, b);
    // Bilevel lands here; SourceIndices does not, as row returns before mapping colours.
    default:
        return blackBit(r, g, b);
    }
}

} // namespace

IndexRows::IndexRows(const SourceImage& image, IndexMapping mapping,
                     const std::array<BYTE, 256>* remap)
    : width_(image.width), sourceBits_(GetPixelFormatSize(image.format)), mapping_(mapping),
      remap_(remap), rows_(image, lockFormatFor(image, mapping)), out_(image.width) {}

const BYTE* IndexRows::row(UINT y) {
    const BYTE* src = rows_.row(y);
    if (src == nullptr) {
        return nullptr;
    }
    BYTE* out = out_.data();
    if (mapping_ == IndexMapping::SourceIndices) {
        unpackIndices(src, sourceBits_, out, width_);
        if (remap_ != nullptr) {
            for (UINT x = 0; x < width_; ++x) {
                // Remapping in place works because each byte is read before it is overwritten, and
                // depends on no other.
                out[x] = (*remap_)[out[x]];
            }
        }
        return out;
    }
    // Pages are mostly runs of one colour: remember the last mapping.
    unsigned lastKey = ~0u;
    // A key has 24 bits, so it never equals ~0u: the first pixel is always mapped and this 0 is
    // never output.
    BYTE lastIndex = 0;
    for (UINT x = 0; x < width_; ++x, src += 3) {
        const unsigned key =
            static_cast<unsigned>(src[2]) << 16 | static_cast<unsigned>(src[1]) << 8 | src[0];
        if (key != lastKey) {
            lastKey = key;
            lastIndex = mapColour(mapping_, src[2], src[1], src[0]);
        }
        out[x] = lastIndex;
    }
    return out;
}

} // namespace Gdiplus::Encoders
