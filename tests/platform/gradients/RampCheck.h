#pragma once
// Helpers of the gradient tests: channel access and a whole-canvas comparison
// against a colour function computed from the geometry.

#include "../PlatformTestSupport.h"

#include <cmath>
#include <functional>
#include <optional>
#include <string>

namespace PlatformTests {

inline int alphaOf(ARGB c) {
    return static_cast<int>(c >> 24);
}
inline int redOf(ARGB c) {
    return static_cast<int>((c >> 16) & 0xFF);
}
inline int greenOf(ARGB c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
inline int blueOf(ARGB c) {
    return static_cast<int>(c & 0xFF);
}

// Largest channel difference between two ARGB words.
inline int channelDistance(ARGB a, ARGB b) {
    int d = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        d = std::max(d, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                 static_cast<int>((b >> shift) & 0xFF)));
    }
    return d;
}

// Opaque grey of level 255·t.
inline ARGB greyAt(double t) {
    const auto v = static_cast<ARGB>(std::lround(255.0 * t));
    return 0xFF000000u | (v << 16) | (v << 8) | v;
}

// Compares every pixel for which expected() answers a colour; returns the
// number of pixels further than tolerance from it and reports the first.
inline int countMismatches(const Canvas& canvas, INT w, INT h,
                           const std::function<std::optional<ARGB>(INT, INT)>& expected,
                           int tolerance) {
    int wrong = 0;
    for (INT y = 0; y < h; ++y) {
        for (INT x = 0; x < w; ++x) {
            const std::optional<ARGB> want = expected(x, y);
            if (!want) {
                continue;
            }
            const ARGB got = canvas.at(x, y);
            if (channelDistance(got, *want) > tolerance) {
                if (wrong == 0) {
                    ADD_FAILURE() << "first mismatch at (" << x << ", " << y << "): got "
                                  << std::hex << got << ", want " << *want;
                }
                ++wrong;
            }
        }
    }
    return wrong;
}

} // namespace PlatformTests
