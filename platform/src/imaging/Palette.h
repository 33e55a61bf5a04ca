#pragma once
// Colour table of an indexed bitmap and the default tables of new ones.

#include "platform/GdiplusPixelFormats.h"
#include "platform/WinTypes.h"

#include <array>
#include <vector>

namespace Gdiplus::detail {

class Palette {
public:
    UINT flags = 0;
    std::vector<ARGB> entries;

    // 1bpp: black, white. 4bpp: the 16 standard colours. 8bpp: the halftone
    // table (16 standard colours, 24 transparent entries, the 6x6x6 cube with
    // blue varying fastest). Other formats: empty.
    static Palette defaultFor(PixelFormat format);

    ARGB colorAt(unsigned index) const {
        return index < entries.size() ? entries[index] : 0xFF000000u;
    }
    // Index of the entry nearest to c (squared ARGB distance, alpha included;
    // the lowest index wins a tie). O(entries) at worst, cached per colour.
    unsigned nearest(ARGB c) const;
    void setEntries(UINT newFlags, const ARGB* values, UINT count);

private:
    struct CacheSlot {
        ARGB color = 0;
        unsigned index = 0;
        bool valid = false;
    };
    mutable std::array<CacheSlot, 1024> cache_{};
};

} // namespace Gdiplus::detail
