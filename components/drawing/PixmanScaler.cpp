#include "PixmanScaler.h"

#include "FilterWeights.h"
#include "ModelError.h"

#include <memory>
#include <pixman.h>

namespace Drawing::detail {

namespace {

struct ImageRelease {
    void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using ImageHandle = std::unique_ptr<pixman_image_t, ImageRelease>;

// pixman tabulates the filter weights for 2^bits sub-pixel positions per
// axis, at the middle of each of the 2^bits slices of a pixel, and rounds
// every sample position to the nearest tabulated one. Sample positions of
// whole-number scales fall on slice boundaries, so they move by half a slice:
// 1/512 of a pixel with 8 bits (a 4-bit table visibly favours one side).
// Tables of very wide filters (large reductions) get fewer positions, which
// keeps them small while the shift stays tiny next to the filter's width.
int subsampleBits(double scaleFactor) {
    const double taps = scaleFactor + 4.0; // at least the width of every filter used here
    int bits = 8;
    while (bits > 0 && taps * static_cast<double>(1 << bits) > 65536.0) {
        --bits;
    }
    return bits;
}

// pixman reads and writes the plane in place; it never frees the storage.
// A borrowed plane is only ever a source, which pixman reads.
ImageHandle wrap(const PixelPlane& plane) {
    auto* words = const_cast<std::uint32_t*>(plane.pixels());
    ImageHandle image(
        pixman_image_create_bits(PIXMAN_a8r8g8b8, plane.width, plane.height, words, plane.stride));
    if (!image) {
        raiseModelError("Cannot set up pixels for resampling", __FILE_NAME__, __LINE__);
    }
    return image;
}

// Maps target coordinates to source coordinates: x' = sx * x + tx, and the
// same for y. pixman keeps matrix entries in 16.16 fixed point; the
// translation puts the rounding error of the scale symmetric about the
// image's centre, halving the worst drift at the edges.
void setScale(pixman_image_t* image, double sx, double sy, int targetWidth, int targetHeight) {
    pixman_transform transform;
    const pixman_fixed_t fx = pixman_double_to_fixed(sx);
    const pixman_fixed_t fy = pixman_double_to_fixed(sy);
    pixman_transform_init_scale(&transform, fx, fy);
    transform.matrix[0][2] =
        pixman_double_to_fixed((sx - pixman_fixed_to_double(fx)) * 0.5 * targetWidth);
    transform.matrix[1][2] =
        pixman_double_to_fixed((sy - pixman_fixed_to_double(fy)) * 0.5 * targetHeight);
    if (!pixman_image_set_transform(image, &transform)) {
        raiseModelError("Cannot set the resampling transform", __FILE_NAME__, __LINE__);
    }
}

struct AxisFilter {
    pixman_kernel_t reconstruct;
    pixman_kernel_t sample;
};

// See the header: cubic for enlarging, area average for reducing, and a
// single tap of weight one for an axis that keeps its size.
AxisFilter filterFor(double scaleFactor) {
    if (scaleFactor < 1.0) {
        return {PIXMAN_KERNEL_CUBIC, PIXMAN_KERNEL_IMPULSE};
    }
    if (scaleFactor > 1.0) {
        return {PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX};
    }
    return {PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_BOX};
}

void setSeparableFilter(pixman_image_t* image, double sx, double sy) {
    const AxisFilter x = filterFor(sx);
    const AxisFilter y = filterFor(sy);
    SeparableFilter filter;
    filter.scaleX = pixman_double_to_fixed(sx);
    filter.scaleY = pixman_double_to_fixed(sy);
    filter.reconstructX = x.reconstruct;
    filter.reconstructY = y.reconstruct;
    filter.sampleX = x.sample;
    filter.sampleY = y.sample;
    filter.subsampleBitsX = subsampleBits(sx);
    filter.subsampleBitsY = subsampleBits(sy);
    // pixman copies the block into the image.
    const std::shared_ptr<const std::vector<pixman_fixed_t>> weights =
        separableFilterWeights(filter);
    if (!weights || !pixman_image_set_filter(image, PIXMAN_FILTER_SEPARABLE_CONVOLUTION,
                                             weights->data(), static_cast<int>(weights->size()))) {
        raiseModelError("Cannot set up the resampling filter", __FILE_NAME__, __LINE__);
    }
}

// One composite from source onto target with the given scale factors
// (source pixels per target pixel).
void compose(const PixelPlane& source, PixelPlane& target) {
    const double sx = static_cast<double>(source.width) / target.width;
    const double sy = static_cast<double>(source.height) / target.height;
    ImageHandle from = wrap(source);
    ImageHandle to = wrap(target);
    setScale(from.get(), sx, sy, target.width, target.height);
    pixman_image_set_repeat(from.get(), PIXMAN_REPEAT_PAD);
    setSeparableFilter(from.get(), sx, sy);
    pixman_image_composite32(PIXMAN_OP_SRC, from.get(), nullptr, to.get(), 0, 0, 0, 0, 0, 0,
                             target.width, target.height);
}

} // namespace

void scale(const PixelPlane& source, PixelPlane& target) {
    if (source.width == target.width || source.height == target.height) {
        compose(source, target); // an unchanged axis costs one tap in this pass
        return;
    }
    // Two one-axis passes: each target pixel then costs the taps of one axis
    // plus those of the other, not their product, which matters for large
    // reductions. The pass that makes the smaller intermediate image goes
    // first; its size is bounded by the larger of source and target.
    const long long widthFirst = static_cast<long long>(target.width) * source.height;
    const long long heightFirst = static_cast<long long>(source.width) * target.height;
    PixelPlane middle = widthFirst <= heightFirst ? PixelPlane(target.width, source.height)
                                                  : PixelPlane(source.width, target.height);
    compose(source, middle);
    compose(middle, target);
}

} // namespace Drawing::detail
