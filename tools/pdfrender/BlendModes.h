#pragma once

#include <cstdint>
#include <vector>

namespace PdfRender {

// The PDF blend modes, in the order of their numbers in Poppler's state.
enum class BlendMode : int {
    Normal,
    Multiply,
    Screen,
    Overlay,
    Darken,
    Lighten,
    ColorDodge,
    ColorBurn,
    HardLight,
    SoftLight,
    Difference,
    Exclusion,
    Hue,
    Saturation,
    Color,
    Luminosity,
};

// B(Cb, Cs): the colour that a source colour cs blended over a backdrop
// colour cb takes where both are opaque, as PDF defines it (the separable
// modes channel by channel, the non-separable ones on the RGB triple through
// luminosity and saturation). Components in [0, 1], R, G, B order.
void blendColors(BlendMode mode, const double cb[3], const double cs[3], double out[3]);

// An object blended onto a backdrop: the PDF result alpha as + ab - as ab
// and colour ab (1 - as) Cb + as (1 - ab) Cs + as ab B(Cb, Cs), all
// premultiplied. source, backdrop and the result: premultiplied B, G, R, A
// bytes of the same pixels.
std::vector<std::uint8_t> blendOnto(BlendMode mode, const std::vector<std::uint8_t>& source,
                                    const std::vector<std::uint8_t>& backdrop);

// An element of a knockout group put into the group: where its shape covers
// a pixel it replaces what earlier elements left there instead of showing
// it through its opacity: E + (1 - shape) G for the group so far G. The
// element is given as drawn at full opacity (its alpha is its shape) and
// its opacity; element and group premultiplied B, G, R, A bytes.
std::vector<std::uint8_t> knockOut(const std::vector<std::uint8_t>& shapeDrawn, double opacity,
                                   const std::vector<std::uint8_t>& group);

// Where a pixel's weight is w (one byte per pixel), w of `inside` and
// 1 - w of `outside`: the clip's coverage applied to a result computed for
// the whole box.
std::vector<std::uint8_t> mixByCoverage(const std::vector<std::uint8_t>& inside,
                                        const std::vector<std::uint8_t>& outside,
                                        const std::vector<std::uint8_t>& weight);

} // namespace PdfRender
