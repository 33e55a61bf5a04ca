#pragma once
// Shared fixture and helpers of the platform tests: start-up per test, small
// bitmaps with a Graphics, pixel reads and a PNG dump for looking at results.

#include "platform/Gdiplus.h"
#include "support/GdiplusSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace PlatformTests {

using namespace Gdiplus;

using PlatformTest = TestSupport::GdiplusTest;

// What a shape A (the old clip, the region combined into) combined with a
// shape B (the new one) covers in each mode: the area in A only, in both, in B
// only, and in neither.
struct CombineModeCover {
    CombineMode mode;
    bool aOnly, both, bOnly, neither;
};
inline constexpr CombineModeCover kCombineModeCovers[] = {
    {CombineModeReplace, false, true, true, false},
    {CombineModeIntersect, false, true, false, false},
    {CombineModeUnion, true, true, true, false},
    {CombineModeXor, true, false, true, false},
    {CombineModeExclude, true, false, false, false},
    {CombineModeComplement, false, false, true, false},
};

// A layer-allocated bitmap with a Graphics on it, cleared to white.
struct Canvas {
    Canvas(INT w, INT h, PixelFormat format = PixelFormat32bppARGB);
    ARGB at(INT x, INT y) const;
    std::unique_ptr<Bitmap> bitmap;
    std::unique_ptr<Graphics> graphics;
};

ARGB pixelOf(GpBitmap* bitmap, INT x, INT y);

// Number of pixels of the bitmap equal to color.
int countPixels(GpBitmap* bitmap, ARGB color);

// Writes the bitmap as PNG to $PLENZO_TEST_OUTPUT (or the working directory)
// and returns the path.
std::string writePng(GpBitmap* bitmap, const std::string& name);

constexpr ARGB kWhite = 0xFFFFFFFF;
constexpr ARGB kRed = 0xFFFF0000;
constexpr ARGB kBlue = 0xFF0000FF;
constexpr ARGB kBlack = 0xFF000000;

} // namespace PlatformTests
