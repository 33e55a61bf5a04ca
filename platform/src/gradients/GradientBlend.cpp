/*
 * Holds colours at positions from 0 to 1 and evaluates them either at one point or as a list of
 * Cairo gradient stops. Both ways take the first pair of neighbouring positions that covers the
 * point or interval and interpolate inside it with inPair, so they follow one rule where positions
 * repeat or run backwards.
 */
#include "GradientBlend.h"

#include <algorithm>
#include <cmath>

namespace Gdiplus::detail {
namespace {

// Straight alpha, not premultiplied: 0x80FF0000 gives r = 1 and a = 128/255, about 0.502.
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

} // namespace

GradientBlend::GradientBlend(ARGB from, ARGB to) : colors_{from, to}, positions_{0.0f, 1.0f} {}

std::optional<GradientBlend> GradientBlend::fromPreset(const ARGB* colors, const REAL* positions,
                                                       INT count) {
    if (colors == nullptr || positions == nullptr || count < 2) {
        return std::nullopt;
    }
    const auto n = static_cast<size_t>(count);
    // The ends must be exactly 0 and 1; inner positions need only be finite, as they are clamped
    // below and may repeat or decrease.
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
    return blend;
}

GradientBlend::Rgba GradientBlend::inPair(size_t i, double t) const {
    const double p0 = positions_[i], p1 = positions_[i + 1];
    const Rgba c0 = channels(colors_[i]);
    // A pair of zero or negative width has no usable slope; its first colour stands for it, which
    // also avoids a division by zero.
    if (p1 <= p0) {
        return c0;
    }
    const Rgba c1 = channels(colors_[i + 1]);
    const double f = std::clamp((t - p0) / (p1 - p0), 0.0, 1.0);
    return {c0.r + (c1.r - c0.r) * f, c0.g + (c1.g - c0.g) * f, c0.b + (c1.b - c0.b) * f,
            c0.a + (c1.a - c0.a) * f};
}

GradientBlend::Rgba GradientBlend::at(double t) const {
    for (size_t i = 0; i + 1 < positions_.size(); ++i) {
        if (static_cast<double>(positions_[i]) <= t &&
            t <= static_cast<double>(positions_[i + 1])) {
            return inPair(i, t);
        }
    }
    return channels(t < 0.5 ? colors_.front() : colors_.back()); // t outside [0, 1]
}

size_t GradientBlend::pairCovering(double a, double b) const {
    for (size_t i = 0; i + 1 < positions_.size(); ++i) {
        if (static_cast<double>(positions_[i]) <= a &&
            b <= static_cast<double>(positions_[i + 1])) {
            return i;
        }
    }
    return 0; // unreachable: pairs chain from 0 to 1 and so cover every [a, b]
}

void GradientBlend::addStopsTo(cairo_pattern_t* gradient, Direction direction) const {
    // Between two neighbouring distinct positions a single pair decides the
    // colour (the first covering it); two stops per such interval reproduce it
    // piecewise, and coinciding offsets of neighbouring intervals give the
    // hard steps.
    std::vector<double> breaks(positions_.begin(), positions_.end());
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());

    std::vector<Stop> stops;
    stops.reserve(2 * breaks.size());
    for (size_t k = 0; k + 1 < breaks.size(); ++k) {
        // Positions 0, 0.5, 0.5, 1 with colours A, B, C, D give breaks 0, 0.5, 1. Pair 0 yields A
        // and B, pair 2 yields C and D, so offset 0.5 carries B and then C: a hard step.
        const size_t i = pairCovering(breaks[k], breaks[k + 1]);
        for (const double t : {breaks[k], breaks[k + 1]}) {
            const Stop s{t, inPair(i, t)};
            // Where there is no step, the end of one interval equals the start of the next and is
            // added once.
            if (stops.empty() || !sameStop(stops.back(), s)) {
                stops.push_back(s);
            }
        }
    }
    // The list is reversed along with the offsets, so that they still ascend and a step swaps its
    // sides: B, C at 0.25 becomes C, B at 0.75.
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
