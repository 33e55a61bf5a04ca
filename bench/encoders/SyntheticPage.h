#pragma once
// Letter pages at 300 dpi (2550 × 3300) as 32bppRGB rows (B,G,R,x), made
// from a fixed hash so that every run encodes the same pixels:
// - Document: white paper, lines of glyph-like marks with grey edges, a few
//   flat-coloured diagram boxes and one photograph-like block;
// - Photo: the whole page a smooth colour field with fine noise.

#include <cstdint>
#include <vector>

namespace Bench {

enum class PageKind { Document, Photo };

struct SyntheticPage {
    int width = 2550;
    int height = 3300;
    int stride = 2550 * 4;
    std::vector<std::uint8_t> pixels;
};

const SyntheticPage& syntheticPage(PageKind kind);

} // namespace Bench
