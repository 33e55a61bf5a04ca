// The colour ramp of gradient brushes on its own: which stop pair decides each
// stretch of the ramp, and what reaches Cairo for short and very long lists.

#include "brushes/gradients/GradientBlend.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using Gdiplus::detail::GradientBlend;

// The rule as stated, one linear scan per query.
GradientBlend::Rgba firstPairAt(const std::vector<ARGB>& colors, const std::vector<REAL>& pos,
                                double t) {
    auto ch = [](ARGB c) {
        return GradientBlend::Rgba{((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                                   (c & 0xFF) / 255.0, (c >> 24) / 255.0};
    };
    for (size_t i = 0; i + 1 < pos.size(); ++i) {
        const double p0 = pos[i], p1 = pos[i + 1];
        if (p0 <= t && t <= p1) {
            const auto c0 = ch(colors[i]), c1 = ch(colors[i + 1]);
            const double f = p1 > p0 ? (t - p0) / (p1 - p0) : 0.0;
            return {c0.r + (c1.r - c0.r) * f, c0.g + (c1.g - c0.g) * f, c0.b + (c1.b - c0.b) * f,
                    c0.a + (c1.a - c0.a) * f};
        }
    }
    return {-1, -1, -1, -1};
}

struct CairoStop {
    double offset, r, g, b, a;
};

std::vector<CairoStop> stopsOf(const GradientBlend& blend, GradientBlend::Direction direction) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 1, 0);
    blend.addStopsTo(p, direction);
    int n = 0;
    cairo_pattern_get_color_stop_count(p, &n);
    std::vector<CairoStop> out(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        CairoStop& s = out[static_cast<size_t>(i)];
        cairo_pattern_get_color_stop_rgba(p, i, &s.offset, &s.r, &s.g, &s.b, &s.a);
    }
    cairo_pattern_destroy(p);
    return out;
}

TEST(GradientBlendTest, EveryStretchTakesTheFirstPairCoveringIt) {
    // Non-monotonic lists with repeated positions and hard steps, checked
    // against the rule at every break, between breaks and on a fine grid.
    std::mt19937 random(7);
    for (int trial = 0; trial < 200; ++trial) {
        const int n = 2 + trial % 17;
        std::vector<ARGB> colors;
        std::vector<REAL> pos;
        for (int i = 0; i < n; ++i) {
            colors.push_back(static_cast<ARGB>(random()));
            pos.push_back(static_cast<REAL>(random() % 9) / 8.0f);
        }
        pos.front() = 0.0f;
        pos.back() = 1.0f;
        const auto blend = GradientBlend::fromPreset(colors.data(), pos.data(), n);
        ASSERT_TRUE(blend.has_value());
        // The grid's samples in one walk are the same colours, bit for bit.
        const std::vector<GradientBlend::Rgba> walked = blend->samples(64);
        ASSERT_EQ(walked.size(), 65u);
        for (int j = 0; j <= 64; ++j) {
            const double t = j / 64.0;
            const auto want = firstPairAt(colors, pos, t);
            const auto got = blend->at(t);
            ASSERT_NEAR(got.r, want.r, 1e-12) << "trial " << trial << " t " << t;
            ASSERT_NEAR(got.g, want.g, 1e-12) << "trial " << trial << " t " << t;
            ASSERT_NEAR(got.b, want.b, 1e-12) << "trial " << trial << " t " << t;
            ASSERT_NEAR(got.a, want.a, 1e-12) << "trial " << trial << " t " << t;
            const auto& w = walked[static_cast<size_t>(j)];
            ASSERT_TRUE(w.r == got.r && w.g == got.g && w.b == got.b && w.a == got.a)
                << "trial " << trial << " t " << t;
        }
    }
}

TEST(GradientBlendTest, ShortListsReachCairoExactlyAndLongOnesAreThinned) {
    // Three stops: one Cairo stop per distinct position, colours as given.
    const ARGB few[] = {0xFF000000, 0x80FF0000, 0xFF0000FF};
    const REAL fewAt[] = {0.0f, 0.25f, 1.0f};
    const auto short3 = GradientBlend::fromPreset(few, fewAt, 3);
    ASSERT_TRUE(short3.has_value());
    const auto s = stopsOf(*short3, GradientBlend::Direction::Forward);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[1].offset, 0.25);
    EXPECT_EQ(s[1].r, 1.0);
    EXPECT_NEAR(s[1].a, 128.0 / 255.0, 1e-9);
    const auto reversed = stopsOf(*short3, GradientBlend::Direction::Reversed);
    ASSERT_EQ(reversed.size(), 3u);
    EXPECT_EQ(reversed[1].offset, 0.75);

    // A hard step keeps both of its stops at one offset.
    const ARGB step[] = {0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF};
    const REAL stepAt[] = {0.0f, 0.5f, 0.5f, 1.0f};
    const auto hard =
        stopsOf(*GradientBlend::fromPreset(step, stepAt, 4), GradientBlend::Direction::Forward);
    ASSERT_EQ(hard.size(), 4u);
    EXPECT_EQ(hard[1].offset, 0.5);
    EXPECT_EQ(hard[2].offset, 0.5);
    EXPECT_EQ(hard[1].r, 1.0);
    EXPECT_EQ(hard[2].b, 1.0);

    // 100,000 stops: at most kMaxCairoStops reach Cairo, evenly spaced, each
    // the ramp's colour at its offset.
    const int n = 100000;
    std::vector<ARGB> colors(n);
    std::vector<REAL> positions(n);
    std::mt19937 random(11);
    for (int i = 0; i < n; ++i) {
        colors[static_cast<size_t>(i)] = static_cast<ARGB>(random()) | 0xFF000000u;
        positions[static_cast<size_t>(i)] = static_cast<REAL>(i) / static_cast<REAL>(n - 1);
    }
    positions.back() = 1.0f;
    const auto many = GradientBlend::fromPreset(colors.data(), positions.data(), n);
    ASSERT_TRUE(many.has_value());
    EXPECT_EQ(many->count(), n); // the stored list is kept whole for the getters
    const auto thinned = stopsOf(*many, GradientBlend::Direction::Forward);
    ASSERT_EQ(thinned.size(), GradientBlend::kMaxCairoStops);
    for (size_t j = 0; j < thinned.size(); j += 97) {
        const auto want = many->at(thinned[j].offset);
        EXPECT_DOUBLE_EQ(thinned[j].r, want.r) << j;
        EXPECT_DOUBLE_EQ(thinned[j].b, want.b) << j;
    }
    EXPECT_EQ(thinned.front().offset, 0.0);
    EXPECT_EQ(thinned.back().offset, 1.0);
}

} // namespace
