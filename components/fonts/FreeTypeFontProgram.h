#pragma once

#include "Fonts/FontProgram.h"
#include "FreeTypeLibrary.h"
#include "LayoutCache.h"

#include <mutex>
#include <vector>

namespace Drawing::detail {

// Where a program's font came from: the system's fonts or a document.
enum class FontOrigin { System, Document };

// A font program on one FreeType face. The metrics, format and names are read
// once at construction; every later use of the face (glyph lookup, advances,
// kerning, outlines) holds the program's own mutex, because a FreeType face
// serves one thread at a time.
class FreeTypeFontProgram final : public FontProgram {
public:
    // face must be scalable. fileBytes is the memory a face opened from
    // memory reads (empty for a face opened from a file); the program keeps
    // it for the face's life. familyFallback names the family when the font
    // stores no family name.
    FreeTypeFontProgram(std::vector<FT_Byte> fileBytes, FreeTypeLibrary::FaceHandle face,
                        FontOrigin origin, int synthesis, const Core::String& familyFallback);

    FontMetrics getMetrics() const override { return metrics; }
    void computeGlyphsPositions(const Core::String& text, const PointF& origin, float fontSize,
                                Core::Vector<PointF>& positions, float adjustment) const override;
    SizeF measureString(const Core::String& text, float fontSize) const override;
    bool isPdfFont() const override { return source == FontOrigin::Document; }
    int getFontFormat() const override { return format; }
    bool canRenderWithFreeType() const override { return true; }
    Core::String getFamilyName() const override { return familyName; }
    unsigned int getGlyphIndex(char32_t codePoint) const override;
    unsigned int getGlyphIndexByName(const char* name) const override;
    int getSynthesis() const override { return synthesis; }
    bool decomposeGlyph(unsigned int glyphIndex, int synthesisBits,
                        GlyphOutlineSink& sink) const override;

private:
    // Walks text by the layout rule of FontProgram::computeGlyphsPositions
    // (pen in fontSize units from 0), calling place(unitIndex, unitCount,
    // pen) for each character; returns the pen after the last one.
    template <class Place>
    double layOut(const Core::String& text, double scale, double adjustment, Place&& place) const;
    // These expect faceMutex held.
    // Ask the face and remember the answer.
    LayoutCache::Glyph lookUpGlyph(char32_t codePoint) const;
    double lookUpKerning(FT_UInt left, FT_UInt right) const;
    FT_UInt glyphOf(char32_t codePoint) const;
    double advanceOf(FT_UInt glyph) const;
    double kerningBetween(FT_UInt left, FT_UInt right) const;

    // Declared before face: the bytes must outlive the face that reads them.
    std::vector<FT_Byte> bytes;
    FreeTypeLibrary::FaceHandle face;
    mutable std::mutex faceMutex;
    mutable LayoutCache layoutCache; // guarded by faceMutex

    FontOrigin source;
    int synthesis;
    FontMetrics metrics;
    int format;
    Core::String familyName;
    bool symbolCharmap = false;
    bool hasKerning;
};

} // namespace Drawing::detail
