/*
 * Builds the default colour tables and maps colours to table indices. Index searches go through a
 * direct-mapped cache kept inside the palette, which setEntries clears when it replaces the table.
 * The cache is written even by the const search, so simultaneous searches on one palette need
 * locking.
 */
#include "imaging/Palette.h"

#include "platform/GdiplusEnums.h"

namespace Gdiplus::detail {
namespace {

constexpr ARGB kStandard16[16] = {
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
    0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};

} // namespace

Palette Palette::defaultFor(PixelFormat format) {
    Palette p;
    if (format == PixelFormat1bppIndexed) {
        p.entries = {0xFF000000, 0xFFFFFFFF};
    } else if (format == PixelFormat4bppIndexed) {
        p.entries.assign(std::begin(kStandard16), std::end(kStandard16));
    } else if (format == PixelFormat8bppIndexed) {
        p.flags = PaletteFlagsHalftone;
        p.entries.assign(std::begin(kStandard16), std::end(kStandard16));
        // Indices 16 to 39 become transparent filler, so the cube starts at 40 and the table ends
        // at 40 + 216 = 256 entries.
        p.entries.resize(40, 0x00000000);
        for (ARGB r = 0; r < 6; ++r) {
            for (ARGB g = 0; g < 6; ++g) {
                for (ARGB b = 0; b < 6; ++b) {
                    p.entries.push_back(0xFF000000u | (r * 0x33u) << 16 | (g * 0x33u) << 8 |
                                        (b * 0x33u));
                }
            }
        }
    }
    return p;
}

unsigned Palette::nearest(ARGB c) const {
    // The mask acts as a modulo because the cache size is a power of two. Different colours can
    // share a slot, so the stored colour is compared before a hit counts.
    CacheSlot& slot = cache_[(c ^ (c >> 10) ^ (c >> 20)) & (cache_.size() - 1)];
    if (slot.valid && slot.color == c) {
        return slot.index;
    }
    unsigned best = 0;
    unsigned bestDistance = ~0u;
    for (unsigned i = 0; i < entries.size(); ++i) {
        unsigned d = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const int delta = static_cast<int>((c >> shift) & 0xFF) -
                              static_cast<int>((entries[i] >> shift) & 0xFF);
            d += static_cast<unsigned>(delta * delta);
        }
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
            if (d == 0) {
                break;
            }
        }
    }
    slot = CacheSlot{c, best, true};
    return best;
}

void Palette::setEntries(UINT newFlags, const ARGB* values, UINT count) {
    flags = newFlags;
    entries.assign(values, values + count);
    // Cached indices refer to the old table.
    cache_.fill(CacheSlot{});
}

} // namespace Gdiplus::detail
