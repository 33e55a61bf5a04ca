#pragma once
// Glyph coverage kept between fills, for text drawn as filled outlines.
//
// A glyph outline filled again and again at whole-pixel steps is scan
// converted once: its anti-aliased coverage is rasterised with the glyph's
// origin at a sub-pixel phase (the origin's device position, quantised to
// 1/256 pixel) and then composited at the whole device pixel of each
// occurrence. The coverage depends only on the key, the Graphics' world to
// device matrix (without its translation), the phase, the smoothing mode and
// the fill mode, so what a fill draws never depends on what the cache holds:
// a fill that finds its coverage draws the very bytes that a fill rasterising
// it draws.
//
// Not part of GDI+. One cache belongs to one thread at a time.

#include "platform/GdiplusExport.h"
#include "platform/GdiplusGraphics.h"
#include "platform/GdiplusPath.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace Gdiplus {

// What identifies an outline for its owner: the same key must always give the
// same outline (in world units, relative to the glyph origin).
struct GlyphCoverageKey {
    std::uint64_t words[4] = {0, 0, 0, 0};
    friend bool operator==(const GlyphCoverageKey&, const GlyphCoverageKey&) = default;
};

class GDIPLUS_API GlyphCoverageCache {
public:
    // At most maxBytes of coverage are kept; past it the cache starts afresh.
    explicit GlyphCoverageCache(std::size_t maxBytes = kDefaultBytes);
    ~GlyphCoverageCache();
    GlyphCoverageCache(const GlyphCoverageCache&) = delete;
    GlyphCoverageCache& operator=(const GlyphCoverageCache&) = delete;

    // Whether fill can draw with brush on graphics in its present state: an
    // opaque solid brush, source-over or source-copy compositing, no clip, a
    // 32-bit image target. Otherwise the caller fills the outlines as paths.
    static bool canFill(const Graphics& graphics, const Brush& brush);

    // Fills the outline that key stands for, with its origin at the world
    // point (originX, originY). outline writes it (world units, origin at
    // 0, 0; its fill mode is used) when the cache does not hold it and
    // returns false when the glyph has none. NotImplemented: this glyph
    // cannot be drawn this way (canFill is false, or its coverage would be
    // larger than kMaxSide pixels on a side); nothing was drawn.
    Status fill(Graphics& graphics, const Brush& brush, const GlyphCoverageKey& key, REAL originX,
                REAL originY, const std::function<bool(GraphicsPath&)>& outline);

    // Counts since construction, for tests and statistics.
    std::size_t hits() const { return hits_; }
    std::size_t misses() const { return misses_; }

    static constexpr std::size_t kDefaultBytes = std::size_t{256} << 10;
    static constexpr int kMaxSide = 256;

private:
    struct Store;
    std::unique_ptr<Store> store_;
    std::size_t hits_ = 0;
    std::size_t misses_ = 0;
};

} // namespace Gdiplus
