/*
 * Does compositing arithmetic on pixel buffers of four premultiplied bytes per pixel. blendOnto
 * divides the alpha out of both pixels, has blendColors mix the straight colours, and weights the
 * result by the two alphas; blendColors takes either a per-channel formula or the luminosity and
 * saturation helpers. knockOut and mixByCoverage stay in premultiplied bytes throughout. The
 * buffer functions start from a copy of one input, so pixels past the shortest buffer keep that
 * input's bytes.
 */
#include "BlendModes.h"

#include <algorithm>
#include <cmath>

namespace PdfRender {

namespace {

// Multiplies for a dark source and screens for a light one. The halves meet at cs = 0.5, where
// both give cb; cb = 0.5 with cs = 0.75 gives s = 0.5 and 0.5 + 0.5 - 0.25 = 0.75.
double hardLight(double cb, double cs) {
    if (cs <= 0.5) {
        return cb * 2.0 * cs;
    }
    const double s = 2.0 * cs - 1.0;
    return cb + s - cb * s;
}

double separable(BlendMode mode, double cb, double cs) {
    switch (mode) {
    case BlendMode::Multiply:
        return cb * cs;
    case BlendMode::Screen:
        return cb + cs - cb * cs;
    case BlendMode::Overlay:
        // The operands are swapped on purpose: here the backdrop decides between multiply and
        // screen.
        return hardLight(cs, cb);
    case BlendMode::Darken:
        return std::min(cb, cs);
    case BlendMode::Lighten:
        return std::max(cb, cs);
    case BlendMode::ColorDodge:
        // A black backdrop stays black, even under a white source.
        if (cb <= 0.0) {
            return 0.0;
        }
        // The test for a white source keeps the divisor above zero. cb = 0.2 under cs = 0.5 gives
        // 0.4.
        return cs >= 1.0 ? 1.0 : std::min(1.0, cb / (1.0 - cs));
    case BlendMode::ColorBurn:
        // A white backdrop stays white, even under a black source.
        if (cb >= 1.0) {
            return 1.0;
        }
        // A black source would divide by zero, hence the test. cb = 0.8 under cs = 0.5 gives 1 -
        // 0.2 / 0.5 = 0.6.
        return cs <= 0.0 ? 0.0 : 1.0 - std::min(1.0, (1.0 - cb) / cs);
    case BlendMode::HardLight:
        return hardLight(cb, cs);
    case BlendMode::SoftLight: {
        if (cs <= 0.5) {
            return cb - (1.0 - 2.0 * cs) * cb * (1.0 - cb);
        }
        // The polynomial and the square root meet at cb = 0.25, where both give 0.5, so the curve
        // has no jump there.
        const double d = cb <= 0.25 ? ((16.0 * cb - 12.0) * cb + 4.0) * cb : std::sqrt(cb);
        return cb + (2.0 * cs - 1.0) * (d - cb);
    }
    case BlendMode::Difference:
        return std::fabs(cb - cs);
    case BlendMode::Exclusion:
        return cb + cs - 2.0 * cb * cs;
    default:
        return cs;
    }
}

double lum(const double c[3]) {
    return 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2];
}

// Pulls the components towards their luminosity until they fit [0, 1], which leaves the luminosity
// as it was. (1.2, 0.2, 0.2) has luminosity 0.5, so distances from it shrink by 0.5 / 0.7 and the
// result is about (1, 0.286, 0.286).
void clipColor(double c[3]) {
    const double l = lum(c);
    const double n = std::min({c[0], c[1], c[2]});
    const double x = std::max({c[0], c[1], c[2]});
    // A grey has l equal to n and would divide by zero; one out of range passes through here and
    // is caught by the clamp in blendColors.
    if (n < 0.0 && l - n > 0.0) {
        for (int i = 0; i < 3; ++i) {
            c[i] = l + (c[i] - l) * l / (l - n);
        }
    }
    if (x > 1.0 && x - l > 0.0) {
        for (int i = 0; i < 3; ++i) {
            c[i] = l + (c[i] - l) * (1.0 - l) / (x - l);
        }
    }
}

// The weights in lum add up to one, so adding d to each component moves the luminosity by d.
void setLum(const double c[3], double l, double out[3]) {
    const double d = l - lum(c);
    for (int i = 0; i < 3; ++i) {
        out[i] = c[i] + d;
    }
    clipColor(out);
}

double sat(const double c[3]) {
    return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]});
}

// Stretches the components so that the smallest is 0 and the largest is s, keeping the middle
// one's relative place. (0.2, 0.8, 0.5) with s = 0.3 becomes (0, 0.3, 0.15).
void setSat(const double c[3], double s, double out[3]) {
    // Indices of the smallest, middle and largest component.
    int lo = 0, mid = 1, hi = 2;
    if (c[lo] > c[mid]) {
        std::swap(lo, mid);
    }
    if (c[mid] > c[hi]) {
        std::swap(mid, hi);
    }
    if (c[lo] > c[mid]) {
        std::swap(lo, mid);
    }
    if (c[hi] > c[lo]) {
        out[mid] = (c[mid] - c[lo]) * s / (c[hi] - c[lo]);
        out[hi] = s;
    } else {
        out[mid] = out[hi] = 0.0;
    }
    out[lo] = 0.0;
}

} // namespace

void blendColors(BlendMode mode, const double cb[3], const double cs[3], double out[3]) {
    double t[3];
    switch (mode) {
    case BlendMode::Hue:
        // Saturation comes before luminosity, because setSat shifts the luminosity and setLum then
        // puts it right.
        setSat(cs, sat(cb), t);
        setLum(t, lum(cb), out);
        break;
    case BlendMode::Saturation:
        setSat(cb, sat(cs), t);
        setLum(t, lum(cb), out);
        break;
    case BlendMode::Color:
        setLum(cs, lum(cb), out);
        break;
    case BlendMode::Luminosity:
        setLum(cb, lum(cs), out);
        break;
    default:
        for (int i = 0; i < 3; ++i) {
            out[i] = separable(mode, cb[i], cs[i]);
        }
        break;
    }
    for (int i = 0; i < 3; ++i) {
        out[i] = std::clamp(out[i], 0.0, 1.0);
    }
}

std::vector<std::uint8_t> blendOnto(BlendMode mode, const std::vector<std::uint8_t>& source,
                                    const std::vector<std::uint8_t>& backdrop) {
    std::vector<std::uint8_t> out(backdrop);
    const std::size_t n = std::min(source.size(), backdrop.size()) / 4;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* s = &source[4 * i];
        const std::uint8_t* b = &backdrop[4 * i];
        std::uint8_t* o = &out[4 * i];
        // A transparent source leaves the copied backdrop pixel alone, and its zero alpha must not
        // reach the division below.
        if (s[3] == 0) {
            continue;
        }
        const double as = s[3] / 255.0;
        const double ab = b[3] / 255.0;
        // Straight colours, R, G, B order (the bytes are B, G, R).
        double cs[3], cb[3] = {0.0, 0.0, 0.0}, mixed[3];
        for (int c = 0; c < 3; ++c) {
            // The minimum holds a colour byte larger than its alpha to full intensity.
            cs[c] = std::min(1.0, s[2 - c] / 255.0 / as);
            // Under a transparent backdrop cb stays black, which has no effect: both terms that
            // use it are weighted by ab = 0.
            if (b[3] != 0) {
                cb[c] = std::min(1.0, b[2 - c] / 255.0 / ab);
            }
        }
        blendColors(mode, cb, cs, mixed);
        const double ar = as + ab - as * ab;
        for (int c = 0; c < 3; ++c) {
            // With as = 0.5, ab = 1, cb = 0.8, cs = 0.5 and Multiply, this is 0.4 + 0 + 0.5 * 0.4
            // = 0.6. Clamping to ar keeps the colour from exceeding the alpha, as premultiplied
            // bytes require.
            const double v = ab * (1.0 - as) * cb[c] + as * (1.0 - ab) * cs[c] + as * ab * mixed[c];
            o[2 - c] = static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, ar) * 255.0));
        }
        o[3] = static_cast<std::uint8_t>(std::lround(std::clamp(ar, 0.0, 1.0) * 255.0));
    }
    return out;
}

std::vector<std::uint8_t> knockOut(const std::vector<std::uint8_t>& shapeDrawn, double opacity,
                                   const std::vector<std::uint8_t>& group) {
    std::vector<std::uint8_t> out(group);
    const double q = std::clamp(opacity, 0.0, 1.0);
    const std::size_t n = std::min(shapeDrawn.size(), group.size());
    for (std::size_t i = 0; i + 3 < n; i += 4) {
        const unsigned shape = shapeDrawn[i + 3];
        if (shape == 0) {
            continue;
        }
        // Only the shape reduces the group, not the opacity: under a full shape at opacity 0.5 an
        // opaque group pixel ends with alpha 128, whatever it held before.
        const double keep = 1.0 - shape / 255.0;
        for (int c = 0; c < 4; ++c) {
            out[i + c] = static_cast<std::uint8_t>(
                std::min(255.0, std::round(q * shapeDrawn[i + c] + keep * group[i + c])));
        }
    }
    return out;
}

std::vector<std::uint8_t> mixByCoverage(const std::vector<std::uint8_t>& inside,
                                        const std::vector<std::uint8_t>& outside,
                                        const std::vector<std::uint8_t>& weight) {
    std::vector<std::uint8_t> out(outside);
    const std::size_t n = std::min({inside.size(), outside.size(), weight.size() * 4}) / 4;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned w = weight[i];
        for (std::size_t c = 0; c < 4; ++c) {
            // Adding 127 rounds to nearest, and weights 0 and 255 return the outside and inside
            // bytes exactly. 200 inside and 100 outside at weight 128 give 150.
            out[4 * i + c] = static_cast<std::uint8_t>(
                (inside[4 * i + c] * w + outside[4 * i + c] * (255u - w) + 127u) / 255u);
        }
    }
    return out;
}

} // namespace PdfRender
