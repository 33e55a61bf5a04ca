#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace PdfRender {

// What the replay could not say through the drawing interface and drew in a
// simpler way (or left out), counted per document for --verbose.
enum class Approximation : int {
    BlendMode,       // a blend mode other than Normal: painted as Normal
    SoftMask,        // a soft mask: the content painted without it
    GroupOpacity,    // a group's opacity applied to each element instead
    KnockoutGroup,   // a knockout group painted as a plain group
    StrokeClip,      // a clip to a stroke outline: not clipped
    TextClip,        // text used as a clip: not clipped
    StrokedText,     // outlined text painted as filled text
    MissingGlyph,    // a glyph without a Unicode value or without a font program
    UnresolvedFont,  // a font that the font library could not serve
    PatternOpacity,  // a tiling pattern painted at full opacity
    PatternTooLarge, // a tiling pattern tile drawn at a reduced resolution
    ImageTooLarge,   // an image left out because its size is absurd
    MeshShading,     // a mesh or function shading painted as small fills by Poppler
    Overprint,       // overprint painted as knockout
    Count
};

const char* approximationName(Approximation kind);

class ReplayStats {
public:
    void count(Approximation kind, std::int64_t n = 1) {
        counts[static_cast<std::size_t>(kind)] += n;
    }
    std::int64_t get(Approximation kind) const { return counts[static_cast<std::size_t>(kind)]; }
    void add(const ReplayStats& other);
    bool empty() const;
    // One "name: count" line per non-zero entry.
    std::string report() const;

    // Routes taken, for the same report (not approximations).
    std::int64_t fragmentsDrawn = 0;     // form XObjects painted from a cached fragment
    std::int64_t patternTiles = 0;       // tiling patterns drawn once into a tile
    std::int64_t gradients = 0;          // shadings replayed as gradient brushes
    std::int64_t rasterShadings = 0;     // shadings sampled into an image
    std::int64_t embeddedFonts = 0;      // embedded font programs registered
    std::int64_t nonzeroConversions = 0; // nonzero paths rewritten for the even-odd model
    std::int64_t outlinedGlyphs = 0;     // glyphs filled as outlines: drawText cannot set them
    // Nonzero paths too large to rewrite, filled by the platform's winding
    // fill offscreen or turned into a clip of whole pixels, and the pixels
    // those rasters held.
    std::int64_t rasterFills = 0;
    std::int64_t rasterClips = 0;
    std::int64_t rasterFillPixels = 0;
    // Transparency groups and soft masks composited from an offscreen raster.
    std::int64_t transparencyFallbacks = 0;
    std::int64_t transparencyPixels = 0;
    // Objects blended over the pixels under them, and elements of knockout
    // groups composited by their shape, and the pixels of their boxes.
    std::int64_t blendFallbacks = 0;
    std::int64_t blendPixels = 0;
    std::int64_t knockoutElements = 0;
    std::int64_t knockoutPixels = 0;
    std::int64_t blendPages = 0; // pages drawn into a raster for their blend modes
    // Work counted by the nonzero tests (vertices, grid cells, edge pairs).
    std::int64_t nonzeroWork = 0;

private:
    std::array<std::int64_t, static_cast<std::size_t>(Approximation::Count)> counts{};
};

} // namespace PdfRender
