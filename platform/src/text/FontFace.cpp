// Cairo font faces for chosen faces, made once per process.

#include "text/FontFace.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <map>
#include <mutex>
#include <string>
#include <tuple>

namespace Gdiplus::detail {
namespace {

// Makes Cairo font faces for chosen faces and keeps them at two levels. drawnFace looks a face up
// by file, index and embolden flag and calls createFontFace only on a miss. The DrawnFace it
// returns is shared by the fonts drawn with that face, and its scaledFont keeps the last scaled
// font made. Each level has its own mutex, held from lookup to store, so two threads cannot make
// the same entry twice.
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
    // Cairo reports failure through an error object rather than NULL, so it is turned into nullptr
    // here and callers need only one test.
    if (result != nullptr && cairo_font_face_status(result.get()) != CAIRO_STATUS_SUCCESS) {
        result.reset();
    }
    return result;
}

// Exact comparison is enough: a matrix that differs in its last bit only costs a new scaled font.
bool sameMatrix(const cairo_matrix_t& a, const cairo_matrix_t& b) {
    return a.xx == b.xx && a.yx == b.yx && a.xy == b.xy && a.yy == b.yy && a.x0 == b.x0 &&
           a.y0 == b.y0;
}

bool sameMode(const TextRasterMode& a, const TextRasterMode& b) {
    return a.antialias == b.antialias && a.hintStyle == b.hintStyle &&
           a.hintMetrics == b.hintMetrics;
}

} // namespace

ScaledFontPtr DrawnFace::scaledFont(const cairo_matrix_t& emToDevice, const TextRasterMode& mode) {
    const std::lock_guard<std::mutex> lock(lastMutex_);
    // A hit hands out a new reference, so last_ and the caller each release their own.
    if (last_ != nullptr && sameMatrix(lastMatrix_, emToDevice) && sameMode(lastMode_, mode)) {
        return ScaledFontPtr(cairo_scaled_font_reference(last_.get()));
    }
    const FontOptionsPtr options = fontOptions(mode);
    if (options == nullptr) {
        return nullptr;
    }
    // With an identity CTM, emToDevice alone carries the scale, and user space is device space.
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    ScaledFontPtr scaled(
        cairo_scaled_font_create(face_.get(), &emToDevice, &identity, options.get()));
    // Tested before last_ is replaced, so a failed font is never remembered.
    if (cairo_scaled_font_status(scaled.get()) != CAIRO_STATUS_SUCCESS) {
        return nullptr;
    }
    last_.reset(cairo_scaled_font_reference(scaled.get()));
    lastMatrix_ = emToDevice;
    lastMode_ = mode;
    return scaled;
}

std::shared_ptr<DrawnFace> drawnFace(const FaceEntry& face, bool embolden) {
    using Key = std::tuple<std::string, int, bool>;
    // Kept for the life of the process: one entry per installed face drawn.
    static std::mutex mutex;
    static std::map<Key, std::shared_ptr<DrawnFace>> made;
    const std::lock_guard<std::mutex> lock(mutex);
    Key key{face.file, face.index, embolden};
    if (const auto it = made.find(key); it != made.end()) {
        return it->second;
    }
    FontFacePtr cairoFace = createFontFace(face, embolden);
    if (cairoFace == nullptr) {
        return nullptr;
    }
    auto drawn = std::make_shared<DrawnFace>(std::move(cairoFace));
    // Only successes are stored; a face that failed is tried again on the next call.
    made.emplace(std::move(key), drawn);
    return drawn;
}

} // namespace Gdiplus::detail
