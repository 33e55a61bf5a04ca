/*
 * Answers questions about a font file by asking FreeType directly, in unscaled design units. The
 * constructor opens the library and the face, and the methods query that face, loading glyphs into
 * its single glyph slot. Since a load replaces the previous glyph, results are copied out before
 * another glyph is loaded.
 */
#include "FontFacts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <stdexcept>

namespace FontsTests {

// Defined here so that the header needs no FreeType includes.
struct FontFacts::Handles {
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    // The face belongs to the library and must go first. Either may still be null when opening
    // failed halfway.
    ~Handles() {
        if (face != nullptr) {
            FT_Done_Face(face);
        }
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
    }

    // FT_LOAD_NO_SCALE keeps coordinates in design units. The returned reference points into the
    // face's glyph slot and holds until the next load.
    const FT_Outline& load(unsigned int glyph) const {
        if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) != 0) {
            throw std::runtime_error("glyph does not load");
        }
        return face->glyph->outline;
    }
};

// If this throws, the handles member is already built, so its destructor releases whatever was
// opened.
FontFacts::FontFacts(const std::string& path) : handles(std::make_unique<Handles>()) {
    if (FT_Init_FreeType(&handles->library) != 0 ||
        FT_New_Face(handles->library, path.c_str(), 0, &handles->face) != 0) {
        throw std::runtime_error("cannot read " + path);
    }
}

// Defaulted here, where Handles is complete; unique_ptr cannot delete an incomplete type.
FontFacts::~FontFacts() = default;

int FontFacts::unitsPerEm() const {
    return handles->face->units_per_EM;
}

int FontFacts::hheaAscender() const {
    const auto* hhea =
        static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(handles->face, FT_SFNT_HHEA));
    // Fonts without an hhea table, such as Type 1, give null and report 0.
    return hhea != nullptr ? hhea->Ascender : 0;
}

int FontFacts::hheaDescender() const {
    const auto* hhea =
        static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(handles->face, FT_SFNT_HHEA));
    return hhea != nullptr ? hhea->Descender : 0;
}

int FontFacts::glyphCount() const {
    return static_cast<int>(handles->face->num_glyphs);
}

unsigned int FontFacts::glyph(char32_t codePoint) const {
    // FreeType returns 0, the index of the missing glyph, for unmapped characters.
    return FT_Get_Char_Index(handles->face, codePoint);
}

double FontFacts::advanceOfGlyph(unsigned int glyph) const {
    if (FT_Load_Glyph(handles->face, glyph, FT_LOAD_NO_SCALE) != 0) {
        throw std::runtime_error("glyph does not load");
    }
    return static_cast<double>(handles->face->glyph->advance.x);
}

double FontFacts::kerning(char32_t left, char32_t right) const {
    // Starts at zero, so a pair without kerning yields 0.
    FT_Vector k{};
    FT_Get_Kerning(handles->face, glyph(left), glyph(right), FT_KERNING_UNSCALED, &k);
    return static_cast<double>(k.x);
}

FontFacts::Box FontFacts::outlineBox(char32_t codePoint) const {
    FT_Outline outline = handles->load(glyph(codePoint));
    FT_BBox box{};
    FT_Outline_Get_CBox(&outline, &box);
    return {static_cast<double>(box.xMin), static_cast<double>(box.yMin),
            static_cast<double>(box.xMax), static_cast<double>(box.yMax)};
}

FontFacts::Box FontFacts::inkBoxOfGlyph(unsigned int glyph) const {
    FT_Outline outline = handles->load(glyph);
    FT_BBox box{};
    FT_Outline_Get_BBox(&outline, &box);
    return {static_cast<double>(box.xMin), static_cast<double>(box.yMin),
            static_cast<double>(box.xMax), static_cast<double>(box.yMax)};
}

std::vector<FontFacts::Point> FontFacts::outlinePoints(char32_t codePoint) const {
    const FT_Outline& outline = handles->load(glyph(codePoint));
    std::vector<Point> points;
    for (int i = 0; i < outline.n_points; ++i) {
        points.push_back(
            {static_cast<double>(outline.points[i].x), static_cast<double>(outline.points[i].y)});
    }
    return points;
}

int FontFacts::contourCount(char32_t codePoint) const {
    return handles->load(glyph(codePoint)).n_contours;
}

} // namespace FontsTests
