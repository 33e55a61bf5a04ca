/*
 * Turns the counters gathered while a document is replayed into text, and merges one set of
 * counters into another. Approximations sit in an array indexed by the enum, while the routes
 * taken are separate fields. Counts come in through the header's count() or direct increments,
 * add() sums two objects, and report() prints what is not zero, taking the approximation labels
 * from approximationName().
 */
#include "ReplayStats.h"

namespace PdfRender {

// Returns string literals, so the pointer stays valid for the whole run and the caller frees
// nothing.
const char* approximationName(Approximation kind) {
    switch (kind) {
    case Approximation::BlendMode:
        return "blend modes painted as Normal";
    case Approximation::SoftMask:
        return "soft masks left out";
    case Approximation::GroupOpacity:
        return "group opacities applied per element";
    case Approximation::KnockoutGroup:
        return "knockout groups painted as plain groups";
    case Approximation::StrokeClip:
        return "clips to stroke outlines left out";
    case Approximation::TextClip:
        return "text clips left out";
    case Approximation::StrokedText:
        return "outlined glyphs painted filled";
    case Approximation::MissingGlyph:
        return "glyphs not drawn";
    case Approximation::UnresolvedFont:
        return "fonts without a font program";
    case Approximation::PatternOpacity:
        return "tiling patterns painted opaque";
    case Approximation::PatternTooLarge:
        return "pattern tiles at reduced resolution";
    case Approximation::ImageTooLarge:
        return "images too large to draw";
    case Approximation::MeshShading:
        return "mesh shadings subdivided into fills";
    case Approximation::Overprint:
        return "overprinted objects painted as knockout";
    // Listed by name instead of through a default label, so a compiler that checks switches over
    // enums can warn when a new enumerator has no label.
    case Approximation::Count:
        break;
    }
    // Reached for Count and for any integer cast to the enum that matches no enumerator.
    return "?";
}

// Plain sums, pixel and work totals included, so the order of merging does not matter. A new
// counter field needs a line both here and in report(), or it is lost on merging or never printed.
void ReplayStats::add(const ReplayStats& other) {
    for (std::size_t i = 0; i < counts.size(); ++i) {
        counts[i] += other.counts[i];
    }
    fragmentsDrawn += other.fragmentsDrawn;
    patternTiles += other.patternTiles;
    gradients += other.gradients;
    rasterShadings += other.rasterShadings;
    embeddedFonts += other.embeddedFonts;
    nonzeroConversions += other.nonzeroConversions;
    outlinedGlyphs += other.outlinedGlyphs;
    rasterFills += other.rasterFills;
    rasterClips += other.rasterClips;
    rasterFillPixels += other.rasterFillPixels;
    transparencyFallbacks += other.transparencyFallbacks;
    transparencyPixels += other.transparencyPixels;
    blendFallbacks += other.blendFallbacks;
    blendPixels += other.blendPixels;
    knockoutElements += other.knockoutElements;
    knockoutPixels += other.knockoutPixels;
    blendPages += other.blendPages;
    nonzeroWork += other.nonzeroWork;
}

// Looks at the approximations only: with gradients at 3 and no approximation counted this is true,
// yet report() still returns a line.
bool ReplayStats::empty() const {
    for (const std::int64_t n : counts) {
        if (n != 0) {
            return false;
        }
    }
    return true;
}

std::string ReplayStats::report() const {
    std::string text;
    // Appends to text by reference and skips zeros, so a replay that counted nothing yields an
    // empty string. Two soft masks give "  soft masks left out: 2" and a newline.
    auto line = [&text](const char* name, std::int64_t n) {
        if (n != 0) {
            text += "  ";
            text += name;
            text += ": ";
            text += std::to_string(n);
            text += '\n';
        }
    };
    // The index stays below Count, so the cast always gives a real enumerator, and lines follow
    // the enum's order.
    for (std::size_t i = 0; i < counts.size(); ++i) {
        line(approximationName(static_cast<Approximation>(i)), counts[i]);
    }
    line("form fragments reused", fragmentsDrawn);
    line("pattern tiles drawn", patternTiles);
    line("shadings as gradients", gradients);
    line("shadings sampled to images", rasterShadings);
    line("embedded fonts registered", embeddedFonts);
    line("nonzero paths rewritten", nonzeroConversions);
    line("glyphs filled as outlines", outlinedGlyphs);
    line("nonzero fills by raster fallback", rasterFills);
    line("nonzero clips by raster fallback", rasterClips);
    line("nonzero raster fallback pixels", rasterFillPixels);
    line("transparency by raster fallback", transparencyFallbacks);
    line("transparency raster fallback pixels", transparencyPixels);
    line("blend modes by raster fallback", blendFallbacks);
    line("blend mode raster fallback pixels", blendPixels);
    line("knockout elements by raster fallback", knockoutElements);
    line("knockout raster fallback pixels", knockoutPixels);
    line("pages drawn into a raster for blend modes", blendPages);
    line("nonzero test work", nonzeroWork);
    return text;
}

} // namespace PdfRender
