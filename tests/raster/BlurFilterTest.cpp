// The integer Gaussian kernel, its limits, and the blur passes checked against
// their definition, sample by sample.
#include "raster/BlurFilter.h"
#include "raster/ExactDivision.h"
#include "raster/FilterTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>

namespace FilterTests {
namespace {

using Drawing::GDIPLUS::BlurFilter;

// Checks the Gaussian blur from its smallest part up: the integer weights built from a radius,
// single passes over rows or columns, the two passes of blur, and the division of weighted sums. A
// pass takes no radius, so createKernel has to run first and leave its weights in the filter,
// while blur is given the radius and needs no earlier call. Small cases compare against literal
// bytes. Larger ones compare against referenceBlurPass, which gets its expected picture from the
// same kernel, and a checksum over seeded random cases notices changes that both sides share.
struct KernelCase {
    float radius;
    std::vector<int> weights;
    int sum;
};

// The tap counts here agree with 5 x radius + 1.5, rounded down and raised to the next odd number:
// radius 1 gives 6.5, so 6, raised to 7; radius 2 gives 11.5, so 11; radius 10 gives 51.5, so 51.
// An odd count leaves one weight in the middle for the sample itself.
TEST(BlurKernel, WeightsAreTheRoundedGaussianWithOnesAtTheEnds) {
    const KernelCase cases[] = {
        {1.0f, {1, 12, 55, 90, 55, 12, 1}, 226},
        {2.0f, {1, 3, 7, 14, 20, 23, 20, 14, 7, 3, 1}, 113},
        // 5 x 3 + 1.5 = 16.5: 16 taps, raised to 17.
        {3.0f, {1, 2, 5, 9, 14, 21, 28, 33, 35, 33, 28, 21, 14, 9, 5, 2, 1}, 261},
        // The largest kernel there is.
        {10.0f,
         {1,  1,  2,  2,  3,  3,  4,  5,  5,  6,  7,  9,  10, 11, 12, 14, 15,
          17, 18, 19, 20, 21, 22, 22, 23, 23, 23, 22, 22, 21, 20, 19, 18, 17,
          15, 14, 12, 11, 10, 9,  7,  6,  5,  5,  4,  3,  3,  2,  2,  1,  1},
         567},
    };
    for (const KernelCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "radius " << c.radius);
        BlurFilter filter;
        ASSERT_TRUE(filter.createKernel(c.radius));
        EXPECT_EQ(filter.getTaps(), c.weights.size());
        EXPECT_EQ(filter.getKernel(), c.weights);
        EXPECT_EQ(filter.getKernelSum(), c.sum);
        // This line tests the table, not the filter: the literal weights have to add up to the
        // literal sum, so a slip made while editing a row shows up here as well.
        EXPECT_EQ(std::accumulate(c.weights.begin(), c.weights.end(), 0), c.sum);
    }
}

TEST(BlurKernel, RadiiOutsideTheUsableRangeAreRefusedAndTinyOnesBlurNothing) {
    // Comparisons with a NaN are false, so a range check written as "below the minimum or above
    // the maximum" would let it through. The table demands a refusal, which a check has to provide
    // for.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float radius;
        unsigned taps; // 0: refused
    };
    // The limits follow from 5 x radius + 1.5. Radius -0.31 gives -0.05 and is refused, while -0.3
    // gives 0, raised to one tap. At the top 10.09 gives 51.95, so 51 taps, but 10.1 gives 52,
    // which would have to become 53 and exceed the largest kernel.
    const Case cases[] = {{-1.0f, 0},
                          {-0.31f, 0},
                          {10.1f, 0},
                          {11.0f, 0},
                          {1e9f, 0},
                          {nan, 0},
                          {inf, 0},
                          {-inf, 0},
                          // One tap: no blur.
                          {-0.3f, 1},
                          {0.0f, 1},
                          {0.05f, 1},
                          {0.099f, 1},
                          // Three taps would need a centre weight beyond 32 bits.
                          {0.1f, 1},
                          {0.12f, 1},
                          {0.15f, 1},
                          // From about 0.153 the centre fits again.
                          {0.16f, 3},
                          {0.5f, 5},
                          {10.09f, 51}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "radius " << c.radius);
        BlurFilter filter;
        EXPECT_EQ(filter.createKernel(c.radius), c.taps != 0);
        EXPECT_EQ(filter.getTaps(), c.taps);
        if (c.taps == 1) {
            EXPECT_EQ(filter.getKernel(), std::vector<int>{1});
            EXPECT_EQ(filter.getKernelSum(), 1);
        }
        // A refusal must leave no weights behind, so that the kernel and the tap count tell the
        // same story as the return value.
        if (c.taps == 0) {
            EXPECT_TRUE(filter.getKernel().empty());
        }
    }
}

TEST(BlurKernel, EveryRadiusFromMinusOneToElevenGivesAWellFormedKernelOrARefusal) {
    // Runs under the sanitizers: no conversion of an out-of-range float.
    auto source = makeBitmap(7, 5, Gdiplus::PixelFormat24bppRGB, [](int x, int y) {
        return argb(255, static_cast<unsigned>(x * 40), static_cast<unsigned>(y * 60),
                    static_cast<unsigned>((x * y * 37) % 256));
    });
    // 1201 radii in steps of 0.01, from -1 at step 0 to 11 at step 1200. Each radius is computed
    // afresh from the integer step, so rounding errors don't add up along the way.
    for (int step = 0; step <= 1200; ++step) {
        const float radius = -1.0f + static_cast<float>(step) / 100.0f;
        SCOPED_TRACE(testing::Message() << "radius " << radius);
        BlurFilter filter;
        const bool accepted = filter.createKernel(radius);
        // The two conditions leave a narrow gap around -0.3 and 10.1. There the rounding of the
        // computed float decides on which side of the limit a radius falls, so either answer is
        // accepted; the exact literals are covered by the table in the test above.
        if (radius < -0.305f || radius > 10.105f) {
            EXPECT_FALSE(accepted);
        } else if (radius > -0.295f && radius < 10.095f) {
            EXPECT_TRUE(accepted);
        }
        if (!accepted) {
            EXPECT_EQ(filter.blur(source.get(), radius, nullptr, 7, true), nullptr);
            continue;
        }
        const std::vector<int>& k = filter.getKernel();
        ASSERT_EQ(k.size() % 2, 1u);
        ASSERT_LE(k.size(), BlurFilter::kMaxTaps);
        // The 0LL makes std::accumulate add in 64 bits. With an int start value the sum could
        // overflow for radii just above 0.153, where the centre weight only barely fits into 32
        // bits.
        EXPECT_EQ(std::accumulate(k.begin(), k.end(), 0LL), filter.getKernelSum());
        // Comparing the kernel with its own reverse proves it symmetric, and the next check places
        // the largest weight in the middle. Together they keep a blur from shifting the picture to
        // one side.
        EXPECT_TRUE(std::equal(k.begin(), k.end(), k.rbegin()));
        EXPECT_EQ(*std::max_element(k.begin(), k.end()), k[k.size() / 2]);
        EXPECT_EQ(k.front(), 1);
        EXPECT_NE(filter.blur(source.get(), radius, nullptr, 7, true), nullptr);
    }
}

// A line of count samples, all three bytes of pixel i equal to values[i].
std::unique_ptr<Gdiplus::Bitmap> line(const std::vector<int>& values, bool horizontal) {
    const int count = static_cast<int>(values.size());
    // The bitmap is count x 1 for a row and 1 x count for a column, so the same values can be sent
    // through either direction and must give the same result.
    return makeBitmap(horizontal ? count : 1, horizontal ? 1 : count, Gdiplus::PixelFormat24bppRGB,
                      [&](int x, int y) {
                          const auto v = static_cast<unsigned>(
                              values[static_cast<std::size_t>(horizontal ? x : y)]);
                          return argb(255, v, v, v);
                      });
}

std::vector<int> greenOfLine(Gdiplus::Bitmap& bitmap) {
    const BgrPixels bytes = readBgr(bitmap);
    std::vector<int> values;
    // Bytes come as blue, green, red without padding between rows, so green sits at 1, 4, 7 and so
    // on. That holds for a column too, where each row is a single pixel of three bytes.
    for (std::size_t i = 1; i < bytes.size(); i += 3) {
        values.push_back(bytes[i]);
    }
    return values;
}

TEST(BlurPass, InteriorSamplesUseTheWholeKernelAndLineEndsOnlyTheWeightsInside) {
    struct Case {
        float radius;
        std::vector<int> input;
        std::vector<int> expected;
    };
    const Case cases[] = {
        // An impulse of the kernel's sum spreads into the kernel itself.
        {1.0f, {0, 0, 0, 0, 0, 226, 0, 0, 0, 0, 0}, {0, 0, 1, 12, 55, 90, 55, 12, 1, 0, 0}},
        {2.0f,
         {0, 0, 0, 0, 0, 0, 226, 0, 0, 0, 0, 0, 0},
         {0, 2, 6, 14, 28, 40, 46, 40, 28, 14, 6, 2, 0}},
        // A line shorter than the kernel: 90+55+12+1 = 158 at the ends,
        // 55+90+55+12 = 212 inside; 255 x 1 / 158, 255 x 12 / 212, ...
        {1.0f, {0, 0, 0, 255}, {1, 14, 66, 145}},
        // One sample: only the centre weight falls inside.
        {10.0f, {77}, {77}},
        // A constant line stays constant, whatever the clipping.
        {10.0f, {200, 200, 200, 200, 200}, {200, 200, 200, 200, 200}},
    };
    for (const Case& c : cases) {
        for (const bool horizontal : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << "radius " << c.radius << (horizontal ? " row" : " column") << ", "
                         << c.input.size() << " samples");
            BlurFilter filter;
            ASSERT_TRUE(filter.createKernel(c.radius));
            const auto source = line(c.input, horizontal);
            // The arguments after the source are the region (null for the whole bitmap), the
            // channel mask (7 for all three), the direction, and whether channels outside the mask
            // are copied or set to 0.
            const auto blurred = filter.blurPass(source.get(), nullptr, 7, horizontal, true);
            ASSERT_NE(blurred, nullptr);
            EXPECT_EQ(blurred->GetPixelFormat(), Gdiplus::PixelFormat24bppRGB);
            EXPECT_EQ(greenOfLine(*blurred), c.expected);
            // A pass across the line touches nothing: each output sample
            // stays within its own line.
            const auto across = filter.blurPass(source.get(), nullptr, 7, !horizontal, true);
            // Seen across its direction, the line consists of lines one sample long. Only the
            // centre weight falls inside, and it is also the divisor, so v x 90 / 90 gives v back
            // for radius 1.
            EXPECT_EQ(greenOfLine(*across), c.input);
        }
    }
}

TEST(BlurPass, ChannelMaskAndRegionLimitWhatChanges) {
    const int width = 12;
    const int height = 3;
    // Red, green and blue impulses in column 6, and a bright right edge.
    auto source = makeBitmap(width, height, Gdiplus::PixelFormat24bppRGB, [](int x, int) {
        return x == 6    ? argb(255, 226, 226, 226)
               : x == 11 ? argb(255, 255, 255, 255)
                         : argb(255, 0, 0, 0);
    });
    const BgrPixels before = readBgr(*source);
    BlurFilter filter;
    ASSERT_TRUE(filter.createKernel(1.0f));

    // Green only: blue and red copied, or 0.
    for (const bool copyOthers : {true, false}) {
        // Mask 2 selects green alone. The loop below looks at the first row, where blue and red
        // must equal the source bytes or be 0, depending on copyOthers.
        const BgrPixels out = readBgr(*filter.blurPass(source.get(), nullptr, 2, true, copyOthers));
        for (int x = 0; x < width; ++x) {
            const std::size_t p = static_cast<std::size_t>(x) * 3;
            EXPECT_EQ(out[p], copyOthers ? before[p] : 0) << x;
            EXPECT_EQ(out[p + 2], copyOthers ? before[p + 2] : 0) << x;
        }
        // Column 6 holds 226, the kernel's sum, so its neighbour receives the bare weight 55 and
        // the column itself 90. The bright edge at column 11 is out of reach: the window of column
        // 6 ends at column 9.
        EXPECT_EQ(out[5 * 3 + 1], 55);
        EXPECT_EQ(out[6 * 3 + 1], 90);
    }

    // A region of columns 0 to 7: its lines end at column 7, so the bright
    // edge at 11 does not leak in, and columns 8 to 11 are copied.
    const Gdiplus::Rect left(0, 0, 8, height);
    const BgrPixels out = readBgr(*filter.blurPass(source.get(), &left, 7, true, true));
    for (int x = 8; x < width; ++x) {
        EXPECT_EQ(out[static_cast<std::size_t>(x) * 3], before[static_cast<std::size_t>(x) * 3])
            << x;
    }
    // Column 7 is a line end: 55 x 226 / (1 + 12 + 55 + 90) = 78.
    EXPECT_EQ(out[7 * 3], 78);
    EXPECT_EQ(out,
              referenceBlurPass(before, width, height, filter.getKernel(), true, &left, 7, true));

    // Regions beyond the bitmap are clipped; one that misses it blurs nothing.
    const Gdiplus::Rect huge(-5, -5, std::numeric_limits<INT>::max(),
                             std::numeric_limits<INT>::max());
    // The right edge of this region is -5 + 2147483647 = 2147483642, which still fits an INT.
    // After clipping it covers the bitmap, so the result must equal a pass with no region at all.
    EXPECT_EQ(readBgr(*filter.blurPass(source.get(), &huge, 7, true, true)),
              referenceBlurPass(before, width, height, filter.getKernel(), true, nullptr, 7, true));
    const Gdiplus::Rect outside(50, 0, 4, 4);
    EXPECT_EQ(readBgr(*filter.blurPass(source.get(), &outside, 7, true, true)), before);
}

TEST(BlurPass, WithoutAKernelAPassCopiesAndNoSourceGivesNothing) {
    // A 32-bit source: the copy is 24-bit, alpha dropped, colors kept.
    auto source = makeBitmap(5, 4, Gdiplus::PixelFormat32bppARGB, [](int x, int y) {
        return argb(255, static_cast<unsigned>(x * 50), static_cast<unsigned>(y * 60), 7);
    });
    // No createKernel call was made on this filter. A pass then copies the picture instead of
    // failing, which differs from a refused radius given to blur, where the result is null.
    BlurFilter unbuilt;
    const auto copy = unbuilt.blurPass(source.get(), nullptr, 7, true, true);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetPixelFormat(), Gdiplus::PixelFormat24bppRGB);
    EXPECT_EQ(readBgr(*copy), readBgr(*source));

    // Radius 0.12 is accepted with a single tap, so blur returns a new bitmap with unchanged
    // colors, not null.
    BlurFilter tiny;
    const auto same = tiny.blur(source.get(), 0.12f, nullptr, 7, true);
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(readBgr(*same), readBgr(*source));

    BlurFilter filter;
    ASSERT_TRUE(filter.createKernel(2.0f));
    EXPECT_EQ(filter.blurPass(nullptr, nullptr, 7, true, true), nullptr);
    EXPECT_EQ(filter.blur(nullptr, 2.0f, nullptr, 7, true), nullptr);
}

TEST(Blur, IsAHorizontalThenAVerticalPass) {
    // An impulse of 226 spreads into the product of the kernel with itself,
    // rounded down after each pass: 90 x 90 / 226 = 35 at the centre.
    auto source = makeBitmap(9, 9, Gdiplus::PixelFormat24bppRGB, [](int x, int y) {
        return x == 4 && y == 4 ? argb(255, 226, 226, 226) : argb(255, 0, 0, 0);
    });
    BlurFilter filter;
    const auto blurred = filter.blur(source.get(), 1.0f, nullptr, 7, true);
    ASSERT_NE(blurred, nullptr);
    const BgrPixels out = readBgr(*blurred);
    const std::vector<int> k = {1, 12, 55, 90, 55, 12, 1};
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            // The centre weight k[3] belongs to column 4, hence the index x - 1; columns 0 and 8
            // lie outside the seven taps and get 0. Near the borders the passes divide by clipped
            // sums, 213 at column 1 and 225 at column 2, yet rounding down gives the same bytes as
            // 226: 90 x 12 = 1080 is 4 either way.
            const int wx = x >= 1 && x <= 7 ? k[static_cast<std::size_t>(x - 1)] : 0;
            const int wy = y >= 1 && y <= 7 ? k[static_cast<std::size_t>(y - 1)] : 0;
            EXPECT_EQ(out[static_cast<std::size_t>(y * 9 + x) * 3 + 1], wx * wy / 226)
                << x << "," << y;
        }
    }
}

TEST(ExactDivision, EqualsIntegerDivisionForEveryWeightedSumOfBytes) {
    using Drawing::GDIPLUS::Raster::ExactDivision;
    // Every numerator 0 to 255 d for the divisors of everyday kernels.
    for (std::int64_t d = 1; d <= 300; ++d) {
        const ExactDivision division(d);
        // Bytes weighted by a kernel of sum d add up to at most 255 x d, so this range covers what
        // a blur with that divisor can ask for.
        for (std::int64_t n = 0; n <= 255 * d; ++n) {
            ASSERT_EQ(division.quotientOf(n), n / d) << n << " / " << d;
        }
    }
    // Around every multiple for divisors up to the largest and beyond it.
    for (const std::int64_t d : {std::int64_t{65521}, std::int64_t{8421504},
                                 ExactDivision::kLargestDivisor - 1, ExactDivision::kLargestDivisor,
                                 ExactDivision::kLargestDivisor + 1, std::int64_t{2147483647}}) {
        const ExactDivision division(d);
        for (std::int64_t k = 0; k <= 255; ++k) {
            // The quotient changes at the multiples: k x d - 1 must give k - 1, and k x d must
            // give k. An inexact division would go wrong there first. The range check below drops
            // -1 for k = 0 and 255 x d + 1 for k = 255.
            for (const std::int64_t n : {k * d - 1, k * d, k * d + 1}) {
                if (n >= 0 && n <= 255 * d) {
                    ASSERT_EQ(division.quotientOf(n), n / d) << n << " / " << d;
                }
            }
        }
    }
}

TEST(BlurStress, SeededRandomCasesMatchTheDefinitionAndTheRecordedChecksum) {
    // One generator feeds sizes, radius, mask, region and colors. Adding, removing or moving a
    // draw shifts the ones that follow, changes the later cases and with them the recorded
    // checksum.
    Random random(20240611u);
    Checksum checksum;
    for (int i = 0; i < 300; ++i) {
        const int width = random.between(1, 40);
        const int height = random.between(1, 40);
        const float radius = random.uniform(-1.0f, 11.0f);
        const unsigned mask = random.below(8);
        const bool copyOthers = random.below(2) == 0;
        const bool horizontal = random.below(2) == 0;
        std::optional<Gdiplus::Rect> region;
        if (random.below(3) == 0) {
            region = Gdiplus::Rect(random.between(-5, width), random.between(-5, height),
                                   random.between(0, width + 5), random.between(0, height + 5));
        }
        // Noise, or few levels: flat areas with edges.
        const bool noise = random.below(2) == 0;
        std::vector<ARGB> colors(static_cast<std::size_t>(width * height));
        for (ARGB& c : colors) {
            c = noise ? (0xFF000000u | random.below(0x1000000u))
                      : argb(255, random.below(2) * 255, random.below(2) * 255, 0);
        }
        auto source = makeBitmap(width, height, Gdiplus::PixelFormat24bppRGB, [&](int x, int y) {
            return colors[static_cast<std::size_t>(y * width + x)];
        });
        const BgrPixels before = readBgr(*source);
        SCOPED_TRACE(testing::Message() << "case " << i << ": " << width << " x " << height
                                        << ", radius " << radius << ", mask " << mask);

        BlurFilter filter;
        if (!filter.createKernel(radius)) {
            EXPECT_EQ(filter.blur(source.get(), radius, nullptr, mask, copyOthers), nullptr);
            // A refused radius adds a fixed marker, so the checksum also depends on which cases
            // were refused and not only on the pixels of the accepted ones.
            checksum.add(0xDEADu);
            continue;
        }
        const Gdiplus::Rect* area = region ? &*region : nullptr;
        const auto pass = filter.blurPass(source.get(), area, mask, horizontal, copyOthers);
        ASSERT_NE(pass, nullptr);
        const BgrPixels passed = readBgr(*pass);
        ASSERT_EQ(passed, referenceBlurPass(before, width, height, filter.getKernel(), horizontal,
                                            area, mask, copyOthers));
        const auto both = filter.blur(source.get(), radius, area, mask, copyOthers);
        ASSERT_NE(both, nullptr);
        const BgrPixels blurred = readBgr(*both);
        // The expected blur is built from two reference passes, rows first. The second one starts
        // from the rounded bytes of the first, with the same region and mask, because the rounding
        // in between is part of the result.
        const BgrPixels across = referenceBlurPass(before, width, height, filter.getKernel(), true,
                                                   area, mask, copyOthers);
        ASSERT_EQ(blurred, referenceBlurPass(across, width, height, filter.getKernel(), false, area,
                                             mask, copyOthers));
        // Neither the single pass nor the full blur may write to its source; both were given the
        // same bitmap.
        EXPECT_EQ(readBgr(*source), before);
        checksum.add(passed);
        checksum.add(blurred);
    }
    // Recorded once every case matched its rule: a change here means the
    // results changed, though each case still follows its rule.
    EXPECT_EQ(checksum.value(), 9797217699509769967ull);
}

} // namespace
} // namespace FilterTests
