/*
 * Paints the two test pages pixel by pixel and hands out one shared constant copy of each. What
 * looks random comes from a hash of coordinates or indices, with a different salt for noise,
 * glyphs and boxes, so no state is carried between pixels or runs. The layout numbers of the
 * document page are fixed for the default page size and are not checked against it.
 */
#include "SyntheticPage.h"

#include <cmath>
#include <cstddef>

namespace Bench {
namespace {

// Unsigned arithmetic wraps, so overflow is well defined. The shifts bring high bits down into the
// low ones, which the callers pick out with % and masks.
std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t salt) {
    std::uint32_t h = x * 0x9E3779B1u ^ y * 0x85EBCA77u ^ salt * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

// There is no bounds check; callers must keep x and y inside the page.
void put(SyntheticPage& page, int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::uint8_t* p = page.pixels.data() + static_cast<std::size_t>(y) * page.stride + x * 4;
    p[0] = b;
    p[1] = g;
    p[2] = r;
    p[3] = 0xFF;
}

void photoAt(SyntheticPage& page, int x, int y) {
    const double fx = x / 170.0;
    const double fy = y / 230.0;
    // The remainder 0 to 12 becomes -6 to 6, and the three channels of a pixel share it.
    const int noise =
        static_cast<int>(hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), 7) %
                         13) -
        6;
    const auto channel = [&](double v) {
        // A wave of -1 to 1 gives 17 to 237, or 11 to 243 with noise; the clamp keeps the cast in
        // range if these factors change.
        const int c = static_cast<int>(127.5 + 110.0 * v) + noise;
        return static_cast<std::uint8_t>(c < 0 ? 0 : c > 255 ? 255 : c);
    };
    put(page, x, y, channel(std::sin(fx) * std::cos(fy * 0.7)), channel(std::sin(fx * 0.5 + fy)),
        channel(std::cos(fx * 0.3 - fy * 0.4)));
}

void drawDocument(SyntheticPage& page) {
    for (int y = 0; y < page.height; ++y) {
        for (int x = 0; x < page.width; ++x) {
            put(page, x, y, 255, 255, 255);
        }
    }
    // Text: lines 50 px apart, glyph cells of 14–24 px with stems and bars.
    for (int line = 0; line < 56; ++line) {
        const int top = 150 + line * 50;
        if (line >= 20 && line < 30) {
            continue; // room for the figure
        }
        int x = 150;
        // The glyph index also advances on a word space; otherwise the same hash would come up
        // again and leave the rest of the line blank.
        for (std::uint32_t glyph = 0; x < page.width - 200; ++glyph) {
            const std::uint32_t h = hash(glyph, static_cast<std::uint32_t>(line), 1);
            const int w = 14 + static_cast<int>(h % 11);
            if (h % 7 == 0) {
                x += 20; // word space
                continue;
            }
            for (int y = top; y < top + 30; ++y) {
                for (int gx = 0; gx < w; ++gx) {
                    const bool stem = gx >= 2 && gx < 6;
                    // Bars fill rows 0–2, 13–15 and 26–28 of the cell, in the glyphs whose hash
                    // allows them.
                    const bool bar = (y - top) % 13 < 3 && (h >> 8) % 3 != 0;
                    const bool edge = gx == 1 || gx == 6 || (y - top) % 13 == 3;
                    if (stem || bar) {
                        put(page, x + gx, y, 20, 20, 20);
                    } else if (edge && ((h >> 4) & 1) != 0) {
                        put(page, x + gx, y, 160, 160, 160);
                    }
                }
            }
            x += w + 4;
        }
    }
    // A figure: flat boxes and a photograph.
    for (int box = 0; box < 6; ++box) {
        const std::uint32_t h = hash(static_cast<std::uint32_t>(box), 0, 3);
        // The last box spans 1050 to 1199, clear of the photograph that starts at 1300.
        const int left = 150 + box * 180;
        for (int y = 1180; y < 1600; ++y) {
            for (int x = left; x < left + 150; ++x) {
                put(page, x, y, static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(h >> 8),
                    static_cast<std::uint8_t>(h >> 16));
            }
        }
    }
    for (int y = 1150; y < 1650; ++y) {
        for (int x = 1300; x < 2400; ++x) {
            photoAt(page, x, y);
        }
    }
}

SyntheticPage make(PageKind kind) {
    SyntheticPage page;
    page.pixels.resize(static_cast<std::size_t>(page.stride) * page.height);
    if (kind == PageKind::Document) {
        drawDocument(page);
    } else {
        for (int y = 0; y < page.height; ++y) {
            for (int x = 0; x < page.width; ++x) {
                photoAt(page, x, y);
            }
        }
    }
    return page;
}

} // namespace

const SyntheticPage& syntheticPage(PageKind kind) {
    // The first call makes both pages, about 33.7 MB each, whichever kind it asks for.
    static const SyntheticPage document = make(PageKind::Document);
    static const SyntheticPage photo = make(PageKind::Photo);
    return kind == PageKind::Document ? document : photo;
}

} // namespace Bench
