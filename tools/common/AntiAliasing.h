#pragma once
// The anti-aliasing a tool asks of the library's contexts.

#include <cstdint>
#include <optional>
#include <string_view>

namespace Tools {

enum class AntiAliasing {
    Configuration, // the Core runtime's ImageOutputSmoothing setting decides
    Off,
    On,
};

// pdftocairo's names: "default", "none", and "smooth" (also "good", "best").
std::optional<AntiAliasing> antiAliasingNamed(std::string_view name);

// The value of the drawing model's AntiAliasing property.
std::int32_t drawingPropertyValue(AntiAliasing antiAliasing);

} // namespace Tools
