#pragma once

#include <cstdint>

namespace Drawing {

// A rendering property: a kind and an integer value.
struct DrawingProperty {
    enum Kind : std::int32_t { AntiAliasing = 1 };
    // Values of the anti-aliasing kind.
    enum AntiAliasingValue : std::int32_t {
        AntiAliasingDefault = 0,
        AntiAliasingOff = 1,
        AntiAliasingOn = 2
    };

    std::int32_t kind = AntiAliasing;
    std::int32_t value = AntiAliasingDefault;
};

} // namespace Drawing
