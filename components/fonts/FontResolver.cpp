#include "FontResolver.h"

#include <cstdlib>
#include <memory>

namespace Drawing::detail {

namespace {

struct PatternDestroyer {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDestroyer>;

} // namespace

// The process's current configuration, the one Cairo, the platform's family
// lookup and a document renderer's own text use as well: a second one would
// parse the configuration and load the font lists twice.
FontResolver::FontResolver() : config(FcConfigReference(nullptr)) {}

FontResolver& FontResolver::instance() {
    // The object itself is immortal, so that a late caller during exit still
    // finds a valid mutex; only the configuration goes at exit.
    static FontResolver* const shared = [] {
        auto* resolver = new FontResolver();
        std::atexit([] { instance().release(); });
        return resolver;
    }();
    return *shared;
}

void FontResolver::release() {
    const std::lock_guard<std::mutex> lock(mutex);
    if (config != nullptr) {
        FcConfigDestroy(config); // our reference
        config = nullptr;
    }
}

std::optional<FontMatch> FontResolver::match(const FontRequest& request) {
    const std::lock_guard<std::mutex> lock(mutex);
    if (config == nullptr) {
        return std::nullopt;
    }
    Pattern pattern(FcPatternCreate());
    if (!pattern) {
        return std::nullopt;
    }
    // An empty family asks for fontconfig's default font.
    if (!request.family.empty()) {
        const std::string family = request.family.toUtf8();
        FcPatternAddString(pattern.get(), FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(family.c_str()));
    }
    FcPatternAddInteger(pattern.get(), FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern.get(), FC_WEIGHT,
                        request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
    if (!FcConfigSubstitute(config, pattern.get(), FcMatchPattern)) {
        return std::nullopt;
    }
    FcDefaultSubstitute(pattern.get());

    FcResult result = FcResultNoMatch;
    const Pattern font(FcFontMatch(config, pattern.get(), &result));
    if (!font) {
        return std::nullopt;
    }
    FcBool outline = FcFalse;
    FcChar8* file = nullptr;
    if (FcPatternGetBool(font.get(), FC_OUTLINE, 0, &outline) != FcResultMatch || !outline ||
        FcPatternGetString(font.get(), FC_FILE, 0, &file) != FcResultMatch || file == nullptr) {
        return std::nullopt;
    }
    FontMatch found;
    found.file = reinterpret_cast<const char*>(file);
    if (FcPatternGetInteger(font.get(), FC_INDEX, 0, &found.index) != FcResultMatch) {
        found.index = 0;
    }
    found.italic = request.italic;
    found.bold = request.bold;
    return found;
}

} // namespace Drawing::detail
