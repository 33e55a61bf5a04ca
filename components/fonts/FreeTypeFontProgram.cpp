#include "FreeTypeFontProgram.h"

#include "Fonts/CodePoints.h"
#include "GlyphOutline.h"

#include FT_ADVANCES_H
#include FT_FONT_FORMATS_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <utility>

namespace Drawing::detail {

namespace {

// FreeType's format names and what getFontFormat reports for them.
struct FormatName {
    const char* name;
    int format;
};
constexpr FormatName kFormatNames[] = {
    {"TrueType", FontProgram::FormatTrueType},
    {"Type 42", FontProgram::FormatTrueType}, // TrueType outlines in a PostScript wrapper
    {"CFF", FontProgram::FormatOpenTypeCFF},  // OpenType CFF and bare CFF alike
    {"Type 1", FontProgram::FormatType1},
    {"CID Type 1", FontProgram::FormatType1},
};

int formatOf(FT_Face face) {
    const char* name = FT_Get_Font_Format(face);
    if (name != nullptr) {
        for (const FormatName& entry : kFormatNames) {
            if (std::strcmp(name, entry.name) == 0) {
                return entry.format;
            }
        }
    }
    return FontProgram::FormatUnknown;
}

// A unitsPerEm that a font leaves 0 (only broken fonts do) counts as 1000,
// the PostScript convention, so that callers never divide by 0.
constexpr std::int32_t kFallbackUnitsPerEm = 1000;

FontMetrics metricsOf(FT_Face face) {
    FontMetrics m;
    m.unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : kFallbackUnitsPerEm;
    // FreeType takes ascender and descender from hhea, or from OS/2 where
    // hhea has none; a font with neither falls back to its bounding box.
    m.ascender = face->ascender;
    m.descender = face->descender;
    if (m.ascender == 0 && m.descender == 0) {
        m.ascender = static_cast<std::int32_t>(face->bbox.yMax);
        m.descender = static_cast<std::int32_t>(face->bbox.yMin);
    }
    m.lineGap = std::max<std::int32_t>(0, face->height - (m.ascender - m.descender));
    return m;
}

// Prefers Unicode; a font without a Unicode map keeps its Windows symbol map
// (the codes 0x20 to 0xFF then also find the glyphs at 0xF020 to 0xF0FF), or
// else its first map. Returns whether the symbol map was chosen.
bool selectCharmap(FT_Face face) {
    if (face->charmap != nullptr && face->charmap->encoding == FT_ENCODING_UNICODE) {
        return false;
    }
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0) {
        return false;
    }
    if (FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL) == 0) {
        return true;
    }
    if (face->num_charmaps > 0) {
        FT_Set_Charmap(face, face->charmaps[0]);
    }
    return false;
}

// Double to float without the undefined behaviour of an out-of-range cast:
// values beyond the float range stay at its ends, NaN stays NaN.
float toFloat(double value) {
    if (std::isnan(value)) {
        return NAN;
    }
    return static_cast<float>(
        std::clamp(value, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

// Synthetic styles, as FreeType's own FT_GlyphSlot_Embolden and
// FT_GlyphSlot_Oblique make them.
constexpr FT_Long kEmboldenDivisor = 24;    // growth: unitsPerEm / 24
constexpr FT_Fixed kObliqueShear = 0x0366A; // 0.2126 in 16.16, about 12 degrees
constexpr FT_Fixed kFixedOne = 0x10000;

} // namespace

FreeTypeFontProgram::FreeTypeFontProgram(std::vector<FT_Byte> fileBytes,
                                         FreeTypeLibrary::FaceHandle openedFace,
                                         FontOrigin fontOrigin, int synthesisBits,
                                         const Core::String& familyFallback)
    : bytes(std::move(fileBytes)), face(std::move(openedFace)), source(fontOrigin),
      synthesis(synthesisBits), metrics(metricsOf(face.get())), format(formatOf(face.get())),
      hasKerning(FT_HAS_KERNING(face.get())) {
    const char* family = face->family_name;
    familyName =
        family != nullptr && family[0] != '\0' ? Core::String::fromUtf8(family) : familyFallback;
    symbolCharmap = selectCharmap(face.get());
}

FT_UInt FreeTypeFontProgram::glyphOf(char32_t codePoint) const {
    FT_UInt glyph = FT_Get_Char_Index(face.get(), codePoint);
    if (glyph == 0 && symbolCharmap && codePoint >= 0x20 && codePoint <= 0xFF) {
        glyph = FT_Get_Char_Index(face.get(), 0xF000 + codePoint);
    }
    return glyph;
}

double FreeTypeFontProgram::advanceOf(FT_UInt glyph) const {
    FT_Fixed advance = 0; // design units with FT_LOAD_NO_SCALE
    if (FT_Get_Advance(face.get(), glyph, FT_LOAD_NO_SCALE, &advance) != 0) {
        return 0.0;
    }
    return static_cast<double>(advance);
}

double FreeTypeFontProgram::kerningBetween(FT_UInt left, FT_UInt right) const {
    if (!hasKerning) {
        return 0.0;
    }
    FT_Vector kerning{};
    if (FT_Get_Kerning(face.get(), left, right, FT_KERNING_UNSCALED, &kerning) != 0) {
        return 0.0;
    }
    return static_cast<double>(kerning.x);
}

LayoutCache::Glyph FreeTypeFontProgram::lookUpGlyph(char32_t codePoint) const {
    const FT_UInt glyph = glyphOf(codePoint);
    const LayoutCache::Glyph found{glyph, advanceOf(glyph)};
    layoutCache.rememberGlyph(codePoint, found);
    return found;
}

double FreeTypeFontProgram::lookUpKerning(FT_UInt left, FT_UInt right) const {
    const double units = kerningBetween(left, right);
    layoutCache.rememberKerning(left, right, units);
    return units;
}

template <class Place>
double FreeTypeFontProgram::layOut(const Core::String& text, double scale, double adjustment,
                                   Place&& place) const {
    const std::lock_guard<std::mutex> lock(faceMutex);
    const char16_t* units = text.c_str();
    const int length = text.length();
    double pen = 0.0;
    FT_UInt previous = 0;
    for (int i = 0; i < length;) {
        const CodePointAt character = codePointAt(units, length, i);
        const LayoutCache::Glyph* known = layoutCache.knownGlyph(character.codePoint);
        const LayoutCache::Glyph glyph =
            known != nullptr ? *known : lookUpGlyph(character.codePoint);
        if (i > 0 && hasKerning) {
            double kerning = 0.0;
            if (!layoutCache.knownKerning(previous, glyph.index, kerning)) {
                kerning = lookUpKerning(previous, glyph.index);
            }
            pen += kerning * scale;
        }
        place(i, character.units, pen);
        pen += glyph.advance * scale + adjustment;
        previous = glyph.index;
        i += character.units;
    }
    return pen;
}

void FreeTypeFontProgram::computeGlyphsPositions(const Core::String& text, const PointF& origin,
                                                 float fontSize, Core::Vector<PointF>& positions,
                                                 float adjustment) const {
    positions.clear();
    positions.reserve(text.length());
    const double scale = static_cast<double>(fontSize) / metrics.unitsPerEm;
    const double x0 = static_cast<double>(origin.x);
    layOut(text, scale, static_cast<double>(adjustment), [&](int, int unitCount, double pen) {
        const PointF position(toFloat(x0 + pen), origin.y);
        for (int unit = 0; unit < unitCount; ++unit) {
            positions.add(position);
        }
    });
}

SizeF FreeTypeFontProgram::measureString(const Core::String& text, float fontSize) const {
    const double scale = static_cast<double>(fontSize) / metrics.unitsPerEm;
    const double width = layOut(text, scale, 0.0, [](int, int, double) {});
    const double height = static_cast<double>(metrics.ascender - metrics.descender) * scale;
    return SizeF(toFloat(width), toFloat(height));
}

unsigned int FreeTypeFontProgram::getGlyphIndex(char32_t codePoint) const {
    const std::lock_guard<std::mutex> lock(faceMutex);
    const LayoutCache::Glyph* known = layoutCache.knownGlyph(codePoint);
    return known != nullptr ? known->index : lookUpGlyph(codePoint).index;
}

unsigned int FreeTypeFontProgram::getGlyphIndexByName(const char* name) const {
    if (name == nullptr || name[0] == '\0') {
        return 0;
    }
    const std::lock_guard<std::mutex> lock(faceMutex);
    if (!FT_HAS_GLYPH_NAMES(face.get())) {
        return 0;
    }
    return FT_Get_Name_Index(face.get(), name);
}

bool FreeTypeFontProgram::decomposeGlyph(unsigned int glyphIndex, int synthesisBits,
                                         GlyphOutlineSink& sink) const {
    GlyphOutline outline;
    {
        const std::lock_guard<std::mutex> lock(faceMutex);
        if (glyphIndex >= static_cast<unsigned int>(face->num_glyphs)) {
            return false;
        }
        // Unscaled: the outline in design units, unhinted, never a bitmap.
        if (FT_Load_Glyph(face.get(), glyphIndex, FT_LOAD_NO_SCALE) != 0) {
            return false;
        }
        FT_GlyphSlot slot = face->glyph;
        if (slot->format != FT_GLYPH_FORMAT_OUTLINE) {
            return false;
        }
        if ((synthesisBits & SynthesisBold) != 0) {
            const FT_Pos strength = metrics.unitsPerEm / kEmboldenDivisor;
            FT_Outline_EmboldenXY(&slot->outline, strength, strength);
        }
        if ((synthesisBits & SynthesisItalic) != 0) {
            FT_Matrix shear{kFixedOne, kObliqueShear, 0, kFixedOne};
            FT_Outline_Transform(&slot->outline, &shear);
        }
        if (!outline.read(slot->outline)) {
            return false;
        }
    }
    // Outside the lock: the sink is the caller's code.
    outline.sendTo(sink);
    return true;
}

} // namespace Drawing::detail
