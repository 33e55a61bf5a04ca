#include "brushes/gradients/GradientBlend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace Gdiplus::detail {
namespace {

GradientBlend::Rgba channels(ARGB c) {
    return {((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
            (c >> 24) / 255.0};
}

struct Stop {
    double offset;
    GradientBlend::Rgba color;
};

bool sameStop(const Stop& x, const Stop& y) {
    return x.offset == y.offset && x.color.r == y.color.r && x.color.g == y.color.g &&
           x.color.b == y.color.b && x.color.a == y.color.a;
}

constexpr size_t kNoPair = SIZE_MAX;

// The first unclaimed index at or after i (path halving keeps the chains short).
size_t unclaimedFrom(std::vector<size_t>& next, size_t i) {
    while (next[i] != i) {
        next[i] = next[next[i]];
        i = next[i];
    }
    return i;
}

} // namespace

GradientBlend::GradientBlend(ARGB from, ARGB to) : colors_{from, to}, positions_{0.0f, 1.0f} {
    resolvePairs();
}

std::optional<GradientBlend> GradientBlend::fromPreset(const ARGB* colors, const REAL* positions,
                                                       INT count) {
    if (colors == nullptr || positions == nullptr || count < 2) {
        return std::nullopt;
    }
    const auto n = static_cast<size_t>(count);
    if (!std::all_of(positions, positions + n, [](REAL p) { return std::isfinite(p); }) ||
        positions[0] != 0.0f || positions[n - 1] != 1.0f) {
        return std::nullopt;
    }
    GradientBlend blend;
    blend.colors_.assign(colors, colors + n);
    blend.positions_.assign(positions, positions + n);
    for (REAL& p : blend.positions_) {
        p = std::clamp(p, 0.0f, 1.0f);
    }
    blend.resolvePairs();
    return blend;
}

void GradientBlend::resolvePairs() {
    breaks_.assign(positions_.begin(), positions_.end());
    std::sort(breaks_.begin(), breaks_.end());
    breaks_.erase(std::unique(breaks_.begin(), breaks_.end()), breaks_.end());
    const size_t points = breaks_.size();
    const size_t cells = points - 1; // 0 and 1 are both positions
    cellPair_.assign(cells, kNoPair);
    pointPair_.assign(points, kNoPair);

    // Pairs in array order claim the cells (and break points) they cover that
    // no earlier pair claimed; next[] skips claimed runs, so that every cell
    // is visited once however the pairs overlap.
    std::vector<size_t> nextCell(cells + 1), nextPoint(points + 1);
    std::iota(nextCell.begin(), nextCell.end(), size_t{0});
    std::iota(nextPoint.begin(), nextPoint.end(), size_t{0});
    auto claim = [](std::vector<size_t>& owner, std::vector<size_t>& next, size_t lo, size_t hi,
                    size_t pair) {
        for (size_t k = unclaimedFrom(next, lo); k < hi; k = unclaimedFrom(next, k)) {
            owner[k] = pair;
            next[k] = k + 1;
        }
    };
    auto indexOf = [&](REAL p) {
        return static_cast<size_t>(
            std::lower_bound(breaks_.begin(), breaks_.end(), static_cast<double>(p)) -
            breaks_.begin());
    };
    for (size_t i = 0; i + 1 < positions_.size(); ++i) {
        if (positions_[i] > positions_[i + 1]) {
            continue; // covers nothing
        }
        const size_t lo = indexOf(positions_[i]), hi = indexOf(positions_[i + 1]);
        claim(cellPair_, nextCell, lo, hi, i);
        claim(pointPair_, nextPoint, lo, hi + 1, i);
    }
    // Pairs chain from 0 to 1 and so cover everything; keep the lookups total.
    std::replace(cellPair_.begin(), cellPair_.end(), kNoPair, size_t{0});
    std::replace(pointPair_.begin(), pointPair_.end(), kNoPair, size_t{0});
}

GradientBlend::Rgba GradientBlend::inPair(size_t i, double t) const {
    const double p0 = positions_[i], p1 = positions_[i + 1];
    const Rgba c0 = channels(colors_[i]);
    if (p1 <= p0) {
        return c0;
    }
    const Rgba c1 = channels(colors_[i + 1]);
    const double f = std::clamp((t - p0) / (p1 - p0), 0.0, 1.0);
    return {c0.r + (c1.r - c0.r) * f, c0.g + (c1.g - c0.g) * f, c0.b + (c1.b - c0.b) * f,
            c0.a + (c1.a - c0.a) * f};
}

GradientBlend::Rgba GradientBlend::at(double t) const {
    if (!(t >= 0.0 && t <= 1.0)) {
        return channels(t < 0.5 ? colors_.front() : colors_.back());
    }
    const auto k =
        static_cast<size_t>(std::upper_bound(breaks_.begin(), breaks_.end(), t) - breaks_.begin()) -
        1;
    return inPair(breaks_[k] == t ? pointPair_[k] : cellPair_[k], t);
}

std::vector<GradientBlend::Rgba> GradientBlend::samples(int steps) const {
    std::vector<Rgba> out;
    out.reserve(static_cast<size_t>(std::max(steps, 0)) + 1);
    size_t k = 0; // the last break at or before t, as at() finds it
    for (int i = 0; i <= steps; ++i) {
        const double t = steps > 0 ? i / static_cast<double>(steps) : 0.0;
        while (k + 1 < breaks_.size() && breaks_[k + 1] <= t) {
            ++k;
        }
        out.push_back(inPair(breaks_[k] == t ? pointPair_[k] : cellPair_[k], t));
    }
    return out;
}

void GradientBlend::addStopsTo(cairo_pattern_t* gradient, Direction direction) const {
    // Between two neighbouring distinct positions a single pair decides the
    // colour (the first covering it); two stops per such interval reproduce it
    // piecewise, and coinciding offsets of neighbouring intervals give the
    // hard steps.
    std::vector<Stop> stops;
    stops.reserve(std::min(2 * breaks_.size(), kMaxCairoStops));
    for (size_t k = 0; k + 1 < breaks_.size() && stops.size() <= kMaxCairoStops; ++k) {
        const size_t i = cellPair_[k];
        for (const double t : {breaks_[k], breaks_[k + 1]}) {
            const Stop s{t, inPair(i, t)};
            if (stops.empty() || !sameStop(stops.back(), s)) {
                stops.push_back(s);
            }
        }
    }
    if (stops.size() > kMaxCairoStops) {
        stops.clear();
        for (size_t j = 0; j < kMaxCairoStops; ++j) {
            const double t = static_cast<double>(j) / static_cast<double>(kMaxCairoStops - 1);
            stops.push_back({t, at(t)});
        }
    }
    if (direction == Direction::Reversed) {
        std::reverse(stops.begin(), stops.end());
        for (Stop& s : stops) {
            s.offset = 1.0 - s.offset;
        }
    }
    // Cairo keeps the insertion order of stops with equal offsets.
    for (const Stop& s : stops) {
        cairo_pattern_add_color_stop_rgba(gradient, s.offset, s.color.r, s.color.g, s.color.b,
                                          s.color.a);
    }
}

} // namespace Gdiplus::detail
