#include "ShadingStops.h"

#include "Function.h"
#include "GfxState.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace PdfRender {

namespace {

// Breakpoints of f over [lo, hi] in its input space; `linear` is cleared when
// some piece of f is not linear in its input.
void collectKnots(const Function* f, double lo, double hi, std::set<double>& knots, bool& linear,
                  int depth) {
    if (f == nullptr || depth > 8 || f->getInputSize() != 1) {
        linear = false;
        return;
    }
    switch (f->getType()) {
    case 2: { // exponential: linear only for exponent 1
        const auto* e = static_cast<const ExponentialFunction*>(f);
        if (e->getE() != 1.0) {
            linear = false;
        }
        return;
    }
    case 3: { // stitching
        const auto* s = static_cast<const StitchingFunction*>(f);
        const double* bounds = s->getBounds();
        const double* encode = s->getEncode();
        for (int i = 0; i < s->getNumFuncs(); ++i) {
            const double b0 = bounds[i];
            const double b1 = bounds[i + 1];
            if (b0 > lo && b0 < hi) {
                knots.insert(b0);
            }
            // The sub-function's own knots, mapped from its encode range back.
            std::set<double> inner;
            const double e0 = encode[2 * i];
            const double e1 = encode[2 * i + 1];
            collectKnots(s->getFunc(i), std::min(e0, e1), std::max(e0, e1), inner, linear,
                         depth + 1);
            if (e1 != e0) {
                for (const double k : inner) {
                    const double t = b0 + (k - e0) / (e1 - e0) * (b1 - b0);
                    if (t > lo && t < hi) {
                        knots.insert(t);
                    }
                }
            }
        }
        return;
    }
    case 0: { // sampled: linear between samples
        const auto* s = static_cast<const SampledFunction*>(f);
        const int size = s->getSampleSize(0);
        const double d0 = s->getDomainMin(0);
        const double d1 = s->getDomainMax(0);
        const double e0 = s->getEncodeMin(0);
        const double e1 = s->getEncodeMax(0);
        if (size > 512 || e1 == e0) {
            linear = false;
            return;
        }
        for (int i = 0; i < size; ++i) {
            const double t = d0 + (i - e0) / (e1 - e0) * (d1 - d0);
            if (t > lo && t < hi) {
                knots.insert(t);
            }
        }
        return;
    }
    default:
        linear = false;
        return;
    }
}

struct Sample {
    double t;
    double rgb[3];
};

class Sampler {
public:
    explicit Sampler(GfxUnivariateShading& s) : shading(s) {}

    Sample at(double t) {
        GfxColor color;
        for (GfxColorComp& c : color.c) {
            c = 0;
        }
        shading.getColor(t, &color);
        GfxRGB rgb;
        shading.getColorSpace()->getRGB(&color, &rgb);
        return {t, {colToDbl(rgb.r) * 255.0, colToDbl(rgb.g) * 255.0, colToDbl(rgb.b) * 255.0}};
    }

private:
    GfxUnivariateShading& shading;
};

// Adds the samples strictly inside (a, b) needed to follow the color curve.
void refine(Sampler& sampler, const Sample& a, const Sample& b, std::vector<Sample>& out, int depth,
            int budget) {
    if (depth <= 0 || static_cast<int>(out.size()) >= budget) {
        return;
    }
    bool straight = true;
    Sample checks[3];
    for (int k = 0; k < 3; ++k) {
        const double w = (k + 1) / 4.0;
        checks[k] = sampler.at(a.t + (b.t - a.t) * w);
        for (int c = 0; c < 3; ++c) {
            const double expected = a.rgb[c] + (b.rgb[c] - a.rgb[c]) * w;
            if (std::fabs(checks[k].rgb[c] - expected) > 1.0) {
                straight = false;
            }
        }
    }
    if (straight) {
        return;
    }
    refine(sampler, a, checks[1], out, depth - 1, budget);
    out.push_back(checks[1]);
    refine(sampler, checks[1], b, out, depth - 1, budget);
}

std::uint8_t toByte(double v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// The offsets where the shading's functions break (stitching bounds,
// sample positions); linear is cleared when a straight line between them
// would not follow the colors. At most maxStops / 2 of them are kept.
std::set<double> breakpoints(GfxUnivariateShading& shading, double lo, double hi, int maxStops,
                             bool& linear) {
    std::set<double> knots;
    linear = true;
    for (int i = 0; i < shading.getNFuncs(); ++i) {
        collectKnots(shading.getFunc(i), lo, hi, knots, linear, 0);
    }
    if (shading.getNFuncs() == 0) {
        linear = false;
    }
    const GfxColorSpaceMode mode = shading.getColorSpace()->getMode();
    if (mode != csDeviceGray && mode != csDeviceRGB && mode != csCalGray && mode != csCalRGB) {
        linear = false; // the conversion to RGB bends straight lines
    }
    if (!linear && knots.empty()) {
        for (int i = 1; i < 8; ++i) {
            knots.insert(lo + (hi - lo) * i / 8.0);
        }
    }
    while (static_cast<int>(knots.size()) > maxStops / 2) {
        // Absurdly many pieces: keep every other breakpoint.
        std::set<double> thinned;
        bool keep = true;
        for (const double k : knots) {
            if (keep) {
                thinned.insert(k);
            }
            keep = !keep;
        }
        knots.swap(thinned);
    }
    return knots;
}

// The colors from lo to hi: at both ends and on both sides of every
// breakpoint, with samples in between where the colors bend.
std::vector<Sample> samplesOf(GfxUnivariateShading& shading, double lo, double hi,
                              const std::set<double>& knots, bool linear, int maxStops) {
    Sampler sampler(shading);
    std::vector<Sample> samples;
    samples.push_back(sampler.at(lo));
    const double jump = (hi - lo) * 1e-9;
    for (const double k : knots) {
        // The value just before a breakpoint and at it: two stops at one
        // offset where the function jumps.
        const Sample before = sampler.at(k - jump);
        const Sample at = sampler.at(k);
        if (!linear) {
            refine(sampler, samples.back(), before, samples, 6, maxStops);
        }
        Sample left = before;
        left.t = k;
        samples.push_back(left);
        samples.push_back(at);
    }
    const Sample last = sampler.at(hi);
    if (!linear) {
        refine(sampler, samples.back(), last, samples, 6, maxStops);
    }
    samples.push_back(last);
    return samples;
}

// The samples as stops at offsets from t0 (0) to t1 (1).
std::vector<ColorStop> stopsOf(const std::vector<Sample>& samples, double t0, double t1) {
    std::vector<ColorStop> stops;
    for (const Sample& s : samples) {
        ColorStop stop;
        stop.offset = (s.t - t0) / (t1 - t0);
        stop.r = toByte(s.rgb[0]);
        stop.g = toByte(s.rgb[1]);
        stop.b = toByte(s.rgb[2]);
        // Consecutive stops of one color at one offset say nothing new.
        if (!stops.empty() && stops.back().offset == stop.offset && stops.back().r == stop.r &&
            stops.back().g == stop.g && stops.back().b == stop.b) {
            continue;
        }
        stops.push_back(stop);
    }
    if (t1 < t0) {
        std::reverse(stops.begin(), stops.end());
    }
    return stops;
}

// At most maxStops of the stops, in an even spread that includes both ends.
void spreadTo(std::vector<ColorStop>& stops, int maxStops) {
    if (maxStops < 2 || static_cast<int>(stops.size()) <= maxStops) {
        return;
    }
    std::vector<ColorStop> spread;
    const std::size_t n = stops.size();
    for (int i = 0; i < maxStops; ++i) {
        spread.push_back(
            stops[(n - 1) * static_cast<std::size_t>(i) / static_cast<std::size_t>(maxStops - 1)]);
    }
    stops.swap(spread);
}

} // namespace

std::vector<ColorStop> shadingStops(GfxUnivariateShading& shading, int maxStops) {
    const double t0 = shading.getDomain0();
    const double t1 = shading.getDomain1();
    if (!std::isfinite(t0) || !std::isfinite(t1) || t0 == t1) {
        return {};
    }
    const double lo = std::min(t0, t1);
    const double hi = std::max(t0, t1);
    bool linear = true;
    const std::set<double> knots = breakpoints(shading, lo, hi, maxStops, linear);
    std::vector<ColorStop> stops =
        stopsOf(samplesOf(shading, lo, hi, knots, linear, maxStops), t0, t1);
    spreadTo(stops, maxStops);
    return stops;
}

} // namespace PdfRender
