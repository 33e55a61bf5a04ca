/*
 * Checks and copies preset blends between a caller's arrays and a brush's optional preset, where
 * an empty optional means that no preset is set.
 */
#include "brushes/gradients/PresetBlendCalls.h"

#include "core/FlatAccess.h"

#include <algorithm>

namespace Gdiplus::detail {

Status setPresetBlend(std::optional<GradientBlend>& preset, const ARGB* blend,
                      const REAL* positions, INT count) {
    // Built in a local first, so refused input leaves the brush's present preset unchanged.
    auto given = GradientBlend::fromPreset(blend, positions, count);
    if (!given) {
        return InvalidParameter;
    }
    preset = std::move(given);
    return Ok;
}

Status getPresetBlendCount(const std::optional<GradientBlend>& preset, INT* count) {
    return store(count, preset ? preset->count() : 0);
}

Status getPresetBlend(const std::optional<GradientBlend>& preset, ARGB* blend, REAL* positions,
                      INT count) {
    // !preset must be tested before preset->count() is read.
    if (blend == nullptr || positions == nullptr || !preset || count < preset->count()) {
        return InvalidParameter;
    }
    std::copy(preset->colors().begin(), preset->colors().end(), blend);
    std::copy(preset->positions().begin(), preset->positions().end(), positions);
    return Ok;
}

} // namespace Gdiplus::detail
