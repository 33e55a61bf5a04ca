// The filtered scaler's weight cache: results are the bytes of weights
// tabulated afresh, and a scale seen before tabulates nothing.
#include "FilterWeights.h"
#include "PixelPlane.h"
#include "PixmanScaler.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using Drawing::detail::forgetSeparableFilterWeights;
using Drawing::detail::PixelPlane;
using Drawing::detail::scale;
using Drawing::detail::separableFilterBuilds;

// Opaque pixels of a pattern with detail at every scale, premultiplied
// trivially (alpha 255).
PixelPlane pattern(int width, int height) {
    PixelPlane plane(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = plane.argbRow(y);
        for (int x = 0; x < width; ++x) {
            const auto r = static_cast<std::uint32_t>((x * 37 + y * 11) & 0xFF);
            const auto g = static_cast<std::uint32_t>((x * y * 5) & 0xFF);
            const auto b = static_cast<std::uint32_t>(((x ^ y) * 23) & 0xFF);
            row[x] = 0xFF000000u | r << 16 | g << 8 | b;
        }
    }
    return plane;
}

PixelPlane scaled(const PixelPlane& source, int width, int height) {
    PixelPlane target(width, height);
    scale(source, target);
    return target;
}

struct Size {
    int width;
    int height;
};

TEST(FilterWeightsTest, CachedWeightsGiveTheBytesOfFreshOnes) {
    const PixelPlane source = pattern(37, 23);
    // Reduced, enlarged, both at once, one axis kept, and a reduction wide
    // enough for fewer phase bits.
    const Size sizes[] = {{12, 9}, {80, 61}, {74, 11}, {37, 50}, {19, 23}, {1, 1}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        forgetSeparableFilterWeights();
        const std::size_t before = separableFilterBuilds();
        const PixelPlane fresh = scaled(source, size.width, size.height);
        const std::size_t tabulated = separableFilterBuilds() - before;
        EXPECT_GE(tabulated, 1u);
        EXPECT_LE(tabulated, 2u); // one per pass
        const PixelPlane kept = scaled(source, size.width, size.height);
        EXPECT_EQ(separableFilterBuilds() - before, tabulated);
        EXPECT_EQ(kept.words, fresh.words);
    }
}

// The bitmap glyphs of a page: the same few scales, image after image.
TEST(FilterWeightsTest, RepeatedScalesTabulateTheirWeightsOnce) {
    forgetSeparableFilterWeights();
    const std::size_t before = separableFilterBuilds();
    const PixelPlane glyph = pattern(40, 52);
    const PixelPlane first = scaled(glyph, 9, 12);
    const std::size_t perScale = separableFilterBuilds() - before;
    ASSERT_EQ(perScale, 2u); // a pass per axis
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(scaled(glyph, 9, 12).words, first.words);
    }
    EXPECT_EQ(separableFilterBuilds() - before, perScale);
    // Another image at the same scale shares the weights; another scale
    // tabulates its own.
    static_cast<void>(scaled(pattern(40, 52), 9, 12));
    EXPECT_EQ(separableFilterBuilds() - before, perScale);
    static_cast<void>(scaled(glyph, 10, 13));
    EXPECT_EQ(separableFilterBuilds() - before, 2 * perScale);
}

TEST(FilterWeightsTest, ThreadsScalingAtOnceGetTheSameBytes) {
    forgetSeparableFilterWeights();
    const PixelPlane source = pattern(33, 45);
    const std::vector<std::uint32_t> expected = scaled(source, 14, 19).words;
    forgetSeparableFilterWeights();
    std::vector<int> mismatches(4, 0);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < mismatches.size(); ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                if (scaled(source, 14, 19).words != expected) {
                    ++mismatches[t];
                }
                if (i % 10 == 0) {
                    forgetSeparableFilterWeights();
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const int m : mismatches) {
        EXPECT_EQ(m, 0);
    }
}

} // namespace
