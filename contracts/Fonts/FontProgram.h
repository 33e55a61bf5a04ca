#pragma once

#include "Core/Object.h"
#include "Core/String.h"
#include "Core/Vector.h"
#include "Drawing/Geometry.h"
#include "Fonts/FontMetrics.h"
#include "Fonts/GlyphOutlineSink.h"

namespace Drawing {

// A loaded font (an sfnt or other font file) that lays out runs of text.
// Programs are shared between threads; every operation may be called from any
// thread at any time.
class ORVANE_API FontProgram : public Core::Object {
public:
    enum Format : int {
        FormatUnknown = 0,
        FormatTrueType = 1,    // glyf outlines (sfnt, or Type 42)
        FormatOpenTypeCFF = 2, // CFF outlines (OpenType, or bare CFF)
        FormatType1 = 3,       // Type 1 and CID-keyed Type 1
    };

    // Styles that a request asked for and the font file does not have; a
    // renderer may imitate them on the outlines (bits, combined).
    enum Synthesis : int {
        SynthesisNone = 0,
        SynthesisBold = 1,   // request was bold, the face is not: embolden
        SynthesisItalic = 2, // request was italic, the face is upright: slant
    };

    ~FontProgram() override;

    virtual FontMetrics getMetrics() const = 0;
    // One position per UTF-16 unit of text, the first at origin, in the
    // space of origin, for a font of fontSize units per em. adjustment is
    // extra space added after every character, in the same units.
    //
    // Layout rule: positions advance along +x only (y stays origin.y). Each
    // character (CodePoints.h) is placed at the pen, moved first by the pair
    // kerning of the font between the previous glyph and this one; the pen
    // then advances by the glyph's advance width plus adjustment. Both units
    // of a surrogate pair get the position of their one glyph, and the pair
    // advances once (one glyph, one adjustment). A character the font lacks
    // advances as the .notdef glyph. Design units become fontSize units by
    // fontSize / unitsPerEm. positions is cleared first.
    virtual void computeGlyphsPositions(const Core::String& text, const PointF& origin,
                                        float fontSize, Core::Vector<PointF>& positions,
                                        float adjustment) const = 0;
    // Advance width and line height of text at fontSize: the width is where
    // computeGlyphsPositions would put the pen after the last character (with
    // origin 0 and no adjustment), the height (ascender - descender) *
    // fontSize / unitsPerEm, also for an empty text.
    virtual SizeF measureString(const Core::String& text, float fontSize) const = 0;

    // True for a program taken from font bytes embedded in a document.
    virtual bool isPdfFont() const = 0;
    // A value of Format.
    virtual int getFontFormat() const = 0;
    // True when FreeType::drawDriverString can draw this program: the font
    // was loaded and has scalable outlines.
    virtual bool canRenderWithFreeType() const = 0;
    // Family name as the font itself stores it.
    virtual Core::String getFamilyName() const = 0;

    // For renderers; the defaults (no glyphs, no synthesis, no outlines) suit
    // a program that only lays text out. The glyph of a Unicode code point, 0 (.notdef) when the
    // font lacks it. In a symbol font (a Windows symbol cmap) the codes 0x20
    // to 0xFF also find the glyphs the font keeps at 0xF020 to 0xF0FF.
    virtual unsigned int getGlyphIndex(char32_t codePoint) const;
    // The glyph the program calls name (the PostScript glyph names of Type 1
    // and CFF programs, or of a TrueType post table), 0 when it has no glyph
    // of that name or no names at all. Documents that choose glyphs by name
    // reach glyphs that no Unicode value maps to this way.
    virtual unsigned int getGlyphIndexByName(const char* name) const;
    // Bits of Synthesis that this program was resolved with.
    virtual int getSynthesis() const;
    // Sends the outline of glyph to sink (GlyphOutlineSink.h for units and
    // orientation) with the given Synthesis bits imitated on it: bold grows
    // every contour by unitsPerEm / 24 in width and height (the advance is
    // not changed), italic slants x by 0.2126 (about 12 degrees) per unit of
    // height. Returns false and sends nothing when the glyph has no outline
    // (an unknown index, a bitmap-only font); an empty glyph such as the
    // space returns true and sends nothing.
    virtual bool decomposeGlyph(unsigned int glyphIndex, int synthesis,
                                GlyphOutlineSink& sink) const;
};

} // namespace Drawing
