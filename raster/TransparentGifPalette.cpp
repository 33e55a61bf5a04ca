/*
 * Computes the palette by arithmetic instead of storing a table. entry turns an index into a color
 * and indexOf turns a pixel into an index; both rest on the same numbering, so a change to
 * cubeIndex or rampIndex needs the matching change in entry.
 */
#include "raster/TransparentGifPalette.h"

#include <cstdlib>

namespace Drawing::GDIPLUS::Raster::TransparentGifPalette {

namespace {

constexpr int kCubeLevels = 6;
constexpr int kCubeStep = 51; // 255 / 5
constexpr int kCubeFirst = 1;
constexpr int kGrayFirst = kCubeFirst + kCubeLevels * kCubeLevels * kCubeLevels; // 217
// The gray ramp: levels 0 to kRampSteps; every kRampStride-th level is a gray
// of the cube, the levels between are the palette's own grays.
constexpr int kRampSteps = 40;
// Ramp level 8 is (8 * 255 + 20) / 40 = 51, exactly one cube step, so levels 0, 8, ..., 40 need no
// entries of their own.
constexpr int kRampStride = 8;
constexpr int kGraysPerGap = kRampStride - 1;                         // 7
constexpr int kGrayCount = kGraysPerGap * (kRampSteps / kRampStride); // 35

constexpr ARGB kOpaque = 0xFF000000u;

// Each component must be 0 to 255; nothing is masked, so a larger one would spill into its
// neighbor.
ARGB opaque(int red, int green, int blue) {
    return kOpaque | static_cast<ARGB>(red) << 16 | static_cast<ARGB>(green) << 8 |
           static_cast<ARGB>(blue);
}

int cubeIndex(int red6, int green6, int blue6) {
    return kCubeFirst + (red6 * kCubeLevels + green6) * kCubeLevels + blue6;
}

// Value of ramp level j, 0 <= j <= kRampSteps, rounded to the nearest byte.
int rampValue(int level) {
    return (level * 255 + kRampSteps / 2) / kRampSteps;
}

int rampIndex(int level) {
    if (level % kRampStride == 0) {
        const int cubeLevel = level / kRampStride;
        return cubeIndex(cubeLevel, cubeLevel, cubeLevel);
    }
    // Level 9 gives 217 + 1 * 7 + 1 - 1 = 224, and entry(224) leads back to level 9.
    return kGrayFirst + (level / kRampStride) * kGraysPerGap + level % kRampStride - 1;
}

int distance(int red, int green, int blue, int r, int g, int b) {
    return std::abs(red - r) + std::abs(green - g) + std::abs(blue - b);
}

} // namespace

ARGB entry(int index) {
    if (index >= kCubeFirst && index < kGrayFirst) {
        const int cube = index - kCubeFirst;
        return opaque(cube / (kCubeLevels * kCubeLevels) * kCubeStep,
                      cube / kCubeLevels % kCubeLevels * kCubeStep, cube % kCubeLevels * kCubeStep);
    }
    if (index >= kGrayFirst && index < kGrayFirst + kGrayCount) {
        const int gray = index - kGrayFirst;
        const int value = rampValue(gray / kGraysPerGap * kRampStride + gray % kGraysPerGap + 1);
        return opaque(value, value, value);
    }
    if (index == kTransparentIndex) {
        return 0;
    }
    return kOpaque;
}

BYTE indexOf(BYTE red, BYTE green, BYTE blue, BYTE alpha) {
    if (alpha < 128) {
        return kTransparentIndex;
    }
    // Rounds to the nearest cube level: 25 gives 0, 26 gives 1, 255 gives 5.
    const int r6 = (red + kCubeStep / 2) / kCubeStep;
    const int g6 = (green + kCubeStep / 2) / kCubeStep;
    const int b6 = (blue + kCubeStep / 2) / kCubeStep;
    const int cubeDistance =
        distance(red, green, blue, r6 * kCubeStep, g6 * kCubeStep, b6 * kCubeStep);
    const int mean = (red + green + blue) / 3;
    const int level = (mean * kRampSteps + 127) / 255;
    const int gray = rampValue(level);
    const int grayDistance = distance(red, green, blue, gray, gray, gray);
    // A tie goes to the cube. Gray 120 is 54 away from cube gray 102 but 3 from ramp level 19
    // (value 121), so it becomes entry 233.
    return static_cast<BYTE>(grayDistance < cubeDistance ? rampIndex(level)
                                                         : cubeIndex(r6, g6, b6));
}

} // namespace Drawing::GDIPLUS::Raster::TransparentGifPalette
