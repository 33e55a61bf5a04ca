#pragma once
// The one measure of how far two pictures are apart, for every test that
// compares pages (ours against pdftocairo's, one route against another).

#include "support/ImageDecoders.h"

#include <cstdint>

namespace TestSupport {

// One channel (shift 16 red, 8 green, 0 blue) of a straight-alpha 0xAARRGGBB
// pixel composited on white, rounded to the nearest level.
std::uint32_t onWhite(std::uint32_t argb, int shift);

// Peak signal-to-noise ratio in dB over the red, green and blue channels
// composited on white, on the area both images cover (sizes may differ by a
// rounding of the page size). Identical pictures give +infinity (no noise
// at all: any EXPECT_GE(psnr(...), level) holds, and no finite stand-in such
// as 99 dB passes for a measured value); pictures without a common pixel
// give 0 dB, so that a page that came out empty never passes for a match.
double psnr(const DecodedImage& a, const DecodedImage& b);

} // namespace TestSupport
