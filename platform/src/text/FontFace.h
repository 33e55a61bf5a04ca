#pragma once
// The Cairo font face that draws one chosen face of a family. Cairo opens the
// file itself (its FreeType use is locked by Cairo) from a pattern that names
// the file and face index only, so no fontconfig matching takes place.
// Synthetic bold is Cairo's emboldening; synthetic italic is applied as a
// shear of the font matrix when drawing (see kSyntheticSlant).

#include "FaceChoice.h"
#include "FamilyData.h"

#include <cairo.h>

#include <memory>

namespace Gdiplus::detail {

struct FontFaceDeleter {
    void operator()(cairo_font_face_t* f) const { cairo_font_face_destroy(f); }
};
using FontFacePtr = std::unique_ptr<cairo_font_face_t, FontFaceDeleter>;

inline FontFacePtr shareFontFace(cairo_font_face_t* f) {
    return FontFacePtr(cairo_font_face_reference(f));
}

// Horizontal shift per unit of height of a slanted upright face: tan 12°, the
// slant FreeType and Cairo use for their own synthetic obliques.
constexpr double kSyntheticSlant = 0.2126;

// nullptr when Cairo cannot make the face (out of memory).
FontFacePtr createFontFace(const FaceEntry& face, bool embolden);

} // namespace Gdiplus::detail
