#pragma once

#include <cstdint>
#include <vector>

namespace Bench {

// A Letter page in 1/96 inch and the 300 dpi pixel size it becomes.
constexpr float kPageWidth = 816.0f;
constexpr float kPageHeight = 1056.0f;
constexpr float kDpi = 300.0f;
constexpr int kPixelWidth = 2550;
constexpr int kPixelHeight = 3300;

struct ScenePoint {
    float x, y;
};

// One closed figure: a start point and cubic segments (three points each),
// with a fill and an outline colour.
struct ScenePath {
    ScenePoint start;
    std::vector<ScenePoint> curves;
    std::uint8_t fill[3];
    float fillOpacity;
    std::uint8_t stroke[3];
    float strokeWidth;
};

// The same few hundred paths every time (a fixed seed).
const std::vector<ScenePath>& pageScene();

} // namespace Bench
