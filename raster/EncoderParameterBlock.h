#pragma once

#include "platform/GdiplusImaging.h"

#include <cstddef>

namespace Drawing::GDIPLUS::Raster {

// Where parameter i lies in an EncoderParameters record: after the count field.
constexpr std::size_t encoderParameterOffset(int index) {
    return offsetof(Gdiplus::EncoderParameters, Parameter) +
           static_cast<std::size_t>(index) * sizeof(Gdiplus::EncoderParameter);
}

// A GDI+ EncoderParameters record of up to kCapacity parameters, each with
// one 32-bit Long value held by this block. The record is laid out with the
// platform's own offsets and record sizes (they differ from 32-bit Windows),
// in storage aligned for it. The record points into the block, so a block is
// neither copied nor moved.
inline constexpr int kEncoderParameterCapacity = 2;

class EncoderParameterBlock {
public:
    static constexpr int kCapacity = kEncoderParameterCapacity;

    EncoderParameterBlock();
    EncoderParameterBlock(const EncoderParameterBlock&) = delete;
    EncoderParameterBlock& operator=(const EncoderParameterBlock&) = delete;

    // Appends a parameter; returns its index. At most kCapacity.
    int add(const GUID& category, ULONG value);
    // Changes the value of an added parameter.
    void setValue(int index, ULONG value);
    int count() const { return used; }
    // The record to hand to an encoder; null while no parameter was added, as
    // the encoders expect for "no parameters".
    const Gdiplus::EncoderParameters* get() const;

private:
    alignas(Gdiplus::EncoderParameters) unsigned char record[encoderParameterOffset(
        kEncoderParameterCapacity)];
    ULONG values[kCapacity] = {};
    int used = 0;
};

} // namespace Drawing::GDIPLUS::Raster
