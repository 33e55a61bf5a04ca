#pragma once
// The colour ramp of a gradient brush over the blend interval [0, 1]: a list of
// straight ARGB colours at positions, and its translation into Cairo colour
// stops.
//
// Preset lists are accepted when they have at least two entries, finite
// positions, the first exactly 0 and the last exactly 1; interior positions are
// clamped into [0, 1]. The list need not be monotonic: the colour at t comes
// from the first entry pair i (in array order) with pos[i] <= t <= pos[i+1],
// interpolated linearly in straight ARGB. Equal neighbouring positions make a
// hard step.
//
// Which pair decides each stretch between neighbouring distinct positions is
// worked out once, when the blend is made, so that lists of any length cost
// time in proportion to their length; a ramp of more stops than a gradient
// can show is thinned on its way to Cairo (see kMaxCairoStops).

#include "platform/GdiplusTypes.h"

#include <cairo.h>

#include <optional>
#include <vector>

namespace Gdiplus::detail {

class GradientBlend {
public:
    // from at position 0, to at position 1.
    GradientBlend(ARGB from, ARGB to);

    // nullopt when the list breaks the rules above. colors and positions hold
    // count entries each (not read when count < 2).
    static std::optional<GradientBlend> fromPreset(const ARGB* colors, const REAL* positions,
                                                   INT count);

    const std::vector<ARGB>& colors() const { return colors_; }
    // Clamped as stored.
    const std::vector<REAL>& positions() const { return positions_; }
    INT count() const { return static_cast<INT>(colors_.size()); }

    // Straight colour channels in [0, 1].
    struct Rgba {
        double r, g, b, a;
    };
    // Colour at t in [0, 1] by the rule above.
    Rgba at(double t) const;
    // The colours at t = i / steps for i = 0 … steps, as at() gives them, in
    // one walk over the positions.
    std::vector<Rgba> samples(int steps) const;

    // Adds the ramp to a Cairo gradient as non-decreasing stops, offset =
    // position, or offset = 1 − position when reversed. Cairo (pixman)
    // interpolates stop colours unpremultiplied, as GDI+ does, so the stops
    // need no refinement for alpha ramps.
    //
    // Ramps of at most kMaxCairoStops stops go to Cairo exactly. Longer ones
    // are sampled at kMaxCairoStops evenly spaced offsets instead: pixman
    // searches the stop list linearly whenever a pixel leaves the current
    // stop interval, so a ramp of thousands of stops costs time per pixel in
    // proportion to their count, and at 1/kMaxCairoStops of the gradient's
    // length (under a device pixel on any page) nothing more can be seen.
    enum class Direction { Forward, Reversed };
    void addStopsTo(cairo_pattern_t* gradient, Direction direction) const;
    static constexpr size_t kMaxCairoStops = 1024;

private:
    GradientBlend() = default;
    // Fills breaks_, cellPair_ and pointPair_ from the stored lists.
    void resolvePairs();
    Rgba inPair(size_t i, double t) const;

    std::vector<ARGB> colors_;
    std::vector<REAL> positions_;
    // The distinct positions, ascending; cellPair_[k] is the first pair
    // covering [breaks_[k], breaks_[k + 1]], pointPair_[k] the first pair
    // covering the position breaks_[k] alone.
    std::vector<double> breaks_;
    std::vector<size_t> cellPair_;
    std::vector<size_t> pointPair_;
};

} // namespace Gdiplus::detail
