/*
 * Builds a GDI+ parameter list in place: each added parameter is constructed in raw storage and
 * points at its number in a separate array, so a number can change later without touching the
 * list.
 */
#include "raster/EncoderParameterBlock.h"

#include "Core/Exception.h"

#include <new>

namespace Drawing::GDIPLUS::Raster {

namespace {
constexpr const char* kSourceUnit = "EncoderParameterBlock";
}

EncoderParameterBlock::EncoderParameterBlock() {
    new (record) Gdiplus::EncoderParameters{0, {}};
}

int EncoderParameterBlock::add(const GUID& category, ULONG value) {
    // Tested before used grows, so a refused third parameter leaves the block as it was.
    if (used >= kCapacity) {
        Core::raise(Core::UnreacheableCodeException(), kSourceUnit, __LINE__);
    }
    const int index = used++;
    values[index] = value;
    // Guid, NumberOfValues, Type, Value: one Long value, held in this block.
    new (record + encoderParameterOffset(index)) Gdiplus::EncoderParameter{
        category, 1, Gdiplus::EncoderParameterValueTypeLong, &values[index]};
    // Index 1 lies past the one-element array the struct declares, so the count is what tells an
    // encoder to read it.
    std::launder(reinterpret_cast<Gdiplus::EncoderParameters*>(record))->Count =
        static_cast<UINT>(used);
    return index;
}

void EncoderParameterBlock::setValue(int index, ULONG value) {
    if (index < 0 || index >= used) {
        Core::raise(Core::UnreacheableCodeException(), kSourceUnit, __LINE__);
    }
    values[index] = value;
}

const Gdiplus::EncoderParameters* EncoderParameterBlock::get() const {
    if (used == 0) {
        return nullptr;
    }
    return std::launder(reinterpret_cast<const Gdiplus::EncoderParameters*>(record));
}

} // namespace Drawing::GDIPLUS::Raster
