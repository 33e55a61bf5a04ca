#pragma once
// A chosen face of a family as it is drawn: the Cairo font face and the map
// of its code units to glyphs. Cairo opens the file itself (its FreeType use
// is locked by Cairo) from a pattern that names the file and face index only,
// so no fontconfig matching takes place. Synthetic bold is Cairo's
// emboldening; synthetic italic is applied as a shear of the font matrix when
// drawing (see kSyntheticSlant).
//
// Each face is made once per process and shared by every font drawn with it:
// a renderer makes a font per font change, and the face's glyph cache, its
// FreeType face and its glyph map then survive from one font to the next.

#include "text/FaceChoice.h"
#include "text/FamilyData.h"
#include "text/GlyphMap.h"
#include "text/TextRasterMode.h"

#include <cairo.h>

#include <memory>
#include <mutex>

namespace Gdiplus::detail {

struct FontFaceDeleter {
    void operator()(cairo_font_face_t* f) const { cairo_font_face_destroy(f); }
};
using FontFacePtr = std::unique_ptr<cairo_font_face_t, FontFaceDeleter>;

// Horizontal shift per unit of height of a slanted upright face: tan 12°, the
// slant FreeType and Cairo use for their own synthetic obliques.
constexpr double kSyntheticSlant = 0.2126;

class DrawnFace {
public:
    explicit DrawnFace(FontFacePtr face) : face_(std::move(face)), glyphs_(face_.get()) {}
    DrawnFace(const DrawnFace&) = delete;
    DrawnFace& operator=(const DrawnFace&) = delete;

    cairo_font_face_t* cairoFace() const { return face_.get(); }
    GlyphMap& glyphs() { return glyphs_; }

    // The face at emToDevice (one em to device pixels, no translation) with
    // the mode's rasterisation, device space as user space; NULL when Cairo
    // cannot make it. The last one made is kept: text comes in runs of one
    // size, and Cairo's own font cache is dearer to ask.
    ScaledFontPtr scaledFont(const cairo_matrix_t& emToDevice, const TextRasterMode& mode);

private:
    FontFacePtr face_; // never NULL, status success
    GlyphMap glyphs_;
    std::mutex lastMutex_;
    cairo_matrix_t lastMatrix_{};
    TextRasterMode lastMode_;
    ScaledFontPtr last_;
};

// The drawn face of face, emboldened or not; nullptr when Cairo cannot make
// it (out of memory).
std::shared_ptr<DrawnFace> drawnFace(const FaceEntry& face, bool embolden);

} // namespace Gdiplus::detail
