// Cairo font faces for chosen faces.

#include "FontFace.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

namespace Gdiplus::detail {

FontFacePtr createFontFace(const FaceEntry& face, bool embolden) {
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) {
        return nullptr;
    }
    FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(face.file.c_str()));
    FcPatternAddInteger(pattern, FC_INDEX, face.index);
    if (embolden) {
        FcPatternAddBool(pattern, FC_EMBOLDEN, FcTrue);
    }
    // Cairo keeps its own reference to the pattern.
    FontFacePtr result(cairo_ft_font_face_create_for_pattern(pattern));
    FcPatternDestroy(pattern);
    if (result != nullptr && cairo_font_face_status(result.get()) != CAIRO_STATUS_SUCCESS) {
        result.reset();
    }
    return result;
}

} // namespace Gdiplus::detail
