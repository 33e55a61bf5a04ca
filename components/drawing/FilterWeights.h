#pragma once

#include <pixman.h>

#include <compare>
#include <cstddef>
#include <memory>
#include <vector>

namespace Drawing::detail {

// What pixman tabulates the weights of a separable convolution from: the
// scale of each axis (16.16 fixed point), its reconstruction and sampling
// kernels and its number of sub-pixel phase bits.
struct SeparableFilter {
    pixman_fixed_t scaleX = 0;
    pixman_fixed_t scaleY = 0;
    pixman_kernel_t reconstructX = PIXMAN_KERNEL_IMPULSE;
    pixman_kernel_t reconstructY = PIXMAN_KERNEL_IMPULSE;
    pixman_kernel_t sampleX = PIXMAN_KERNEL_IMPULSE;
    pixman_kernel_t sampleY = PIXMAN_KERNEL_IMPULSE;
    int subsampleBitsX = 0;
    int subsampleBitsY = 0;

    friend auto operator<=>(const SeparableFilter&, const SeparableFilter&) = default;
};

// The parameter block of PIXMAN_FILTER_SEPARABLE_CONVOLUTION for filter,
// tabulated once and shared while it is kept: the images of a page (the
// bitmap glyphs of Type 3 fonts above all) are scaled by a few factors over
// and over, and tabulating up to 256 phases of a kernel per axis costs more
// than scaling a small image. The block is the one pixman builds itself, so
// the pixels do not depend on what was scaled before. Null when pixman has
// no memory for it. Safe to call from several threads.
std::shared_ptr<const std::vector<pixman_fixed_t>>
separableFilterWeights(const SeparableFilter& filter);

// For tests: the times weights were tabulated in this process, and dropping
// every kept block (the next request tabulates again).
std::size_t separableFilterBuilds();
void forgetSeparableFilterWeights();

} // namespace Drawing::detail
