/*
 * Builds the 256-colour table at compile time and answers nearest-colour queries against it. Both
 * queries share one search over the standard colours: nearestHalftone works out a cube candidate
 * by arithmetic and lets the search challenge it, while nearestStandardColour starts with no real
 * candidate. Channels must be 0–255, or the cube index can run past the table.
 */
#include "imaging/encoders/HalftonePalette.h"

namespace Gdiplus::Encoders {
namespace {

constexpr unsigned kCubeBase = 40;
constexpr unsigned kStandardCount = 16;

constexpr std::array<ARGB, kStandardCount> kStandardColours = {
    0xFF000000u, 0xFF800000u, 0xFF008000u, 0xFF808000u, 0xFF000080u, 0xFF800080u,
    0xFF008080u, 0xFFC0C0C0u, 0xFF808080u, 0xFFFF0000u, 0xFF00FF00u, 0xFFFFFF00u,
    0xFF0000FFu, 0xFFFF00FFu, 0xFF00FFFFu, 0xFFFFFFFFu};

constexpr std::array<ARGB, 256> buildPalette() {
    // Zero-filled, so entries 16–39, which neither loop writes, stay transparent black.
    std::array<ARGB, 256> entries{};
    for (unsigned i = 0; i < kStandardCount; ++i) {
        entries[i] = kStandardColours[i];
    }
    for (unsigned r = 0; r < 6; ++r) {
        for (unsigned g = 0; g < 6; ++g) {
            for (unsigned b = 0; b < 6; ++b) {
                entries[kCubeBase + 36 * r + 6 * g + b] =
                    0xFF000000u | (0x33u * r) << 16 | (0x33u * g) << 8 | 0x33u * b;
            }
        }
    }
    return entries;
}

constexpr std::array<ARGB, 256> kPalette = buildPalette();

unsigned distance(ARGB c, unsigned r, unsigned g, unsigned b) {
    const int dr = static_cast<int>((c >> 16) & 0xFFu) - static_cast<int>(r);
    const int dg = static_cast<int>((c >> 8) & 0xFFu) - static_cast<int>(g);
    const int db = static_cast<int>(c & 0xFFu) - static_cast<int>(b);
    return static_cast<unsigned>(dr * dr + dg * dg + db * db);
}

// Lets a standard colour replace best when it is nearer, or as near with a
// lower index.
void searchStandard(unsigned r, unsigned g, unsigned b, unsigned& best, unsigned& bestDistance) {
    for (unsigned i = 0; i < kStandardCount; ++i) {
        const unsigned d = distance(kPalette[i], r, g, b);
        if (d < bestDistance || (d == bestDistance && i < best)) {
            best = i;
            bestDistance = d;
        }
    }
}

} // namespace

const std::array<ARGB, 256>& halftonePalette() {
    return kPalette;
}

BYTE nearestHalftone(unsigned r, unsigned g, unsigned b) {
    // The cube is separable: rounding each channel to its nearest level gives
    // the nearest cube entry; only the standard colours need an explicit search.
    const unsigned level[3] = {(r + 25u) / 51u, (g + 25u) / 51u, (b + 25u) / 51u};
    // Levels lie 51 apart: 127 gives level 2 (102) and 128 gives level 3 (153), each 25 away. The
    // odd step leaves no value midway.
    unsigned best = kCubeBase + 36u * level[0] + 6u * level[1] + level[2];
    unsigned bestDistance = distance(kPalette[best], r, g, b);
    // Cube indices start at 40, so a standard colour wins at equal distance.
    searchStandard(r, g, b, best, bestDistance);
    return static_cast<BYTE>(best);
}

BYTE nearestStandardColour(unsigned r, unsigned g, unsigned b) {
    unsigned best = kStandardCount;
    // Distances reach at most 3 × 255² = 195075, so entry 0 always replaces this start and index
    // 16 is never returned.
    unsigned bestDistance = ~0u;
    searchStandard(r, g, b, best, bestDistance);
    return static_cast<BYTE>(best);
}

} // namespace Gdiplus::Encoders
