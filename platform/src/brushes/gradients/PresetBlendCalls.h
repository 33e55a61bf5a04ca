#pragma once
// The preset-blend calls both gradient brushes share (Set, GetCount, Get
// ...PresetBlend), on a brush's preset: colours at positions replacing the
// two-colour ramp.

#include "brushes/gradients/GradientBlend.h"
#include "platform/GdiplusEnums.h"

#include <optional>

namespace Gdiplus::detail {

Status setPresetBlend(std::optional<GradientBlend>& preset, const ARGB* blend,
                      const REAL* positions, INT count);
Status getPresetBlendCount(const std::optional<GradientBlend>& preset, INT* count);
// Refused when the brush has no preset or count is below its length.
Status getPresetBlend(const std::optional<GradientBlend>& preset, ARGB* blend, REAL* positions,
                      INT count);

} // namespace Gdiplus::detail
