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

// One short straight stroke with butt ends.
struct SceneStroke {
    ScenePoint from, to;
    std::uint8_t color[3];
    float opacity;
    float width;
    bool dashed; // with kSceneDash
    bool tiny;   // dashed with kTinyDash instead
};

// Dash and gap of the dashed strokes, in page units.
inline constexpr float kSceneDash[2] = {4.0f, 2.0f};
// Far below a device pixel, as damaged or generated documents have them.
inline constexpr float kTinyDash[2] = {0.001f, 0.001f};

// Thousands of short strokes, most of them translucent, half of them dashed
// (one in ten of those with kTinyDash), as a tikz figure has them (a fixed
// seed).
const std::vector<SceneStroke>& strokeScene();

} // namespace Bench
