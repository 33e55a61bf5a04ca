// fontconfig queries behind family lookup.

#include "text/FamilyLookup.h"

#include "text/Utf16.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace Gdiplus::detail {
namespace {

struct FcDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
    void operator()(FcObjectSet* o) const { FcObjectSetDestroy(o); }
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using FcPatternPtr = std::unique_ptr<FcPattern, FcDeleter>;
using FcObjectSetPtr = std::unique_ptr<FcObjectSet, FcDeleter>;
using FcFontSetPtr = std::unique_ptr<FcFontSet, FcDeleter>;

void ensureFontconfig() {
    static std::once_flag once;
    std::call_once(once, [] { FcInit(); });
}

// GDI+ draws sfnt fonts only; Type 1, PCF and other bitmap formats are skipped.
bool isSfnt(const FcPattern* font) {
    FcChar8* format = nullptr;
    if (FcPatternGetString(font, FC_FONTFORMAT, 0, &format) != FcResultMatch) {
        return false;
    }
    const std::string_view f(reinterpret_cast<const char*>(format));
    return f == "TrueType" || f == "CFF";
}

// A variable font is listed once as a whole (weight and width are ranges) and
// once per named instance; only the instances are faces.
bool isVariableWhole(const FcPattern* font) {
    FcBool variable = FcFalse;
    return FcPatternGetBool(font, FC_VARIABLE, 0, &variable) == FcResultMatch && variable == FcTrue;
}

int integerOr(const FcPattern* font, const char* object, int fallback) {
    int value = 0;
    return FcPatternGetInteger(font, object, 0, &value) == FcResultMatch ? value : fallback;
}

// The family name of font equal to name ignoring case, as the font spells it;
// empty when none.
std::string matchingFamilyName(const FcPattern* font, const char* name) {
    FcChar8* family = nullptr;
    for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &family) == FcResultMatch; ++n) {
        if (FcStrCmpIgnoreCase(family, reinterpret_cast<const FcChar8*>(name)) == 0) {
            return reinterpret_cast<const char*>(family);
        }
    }
    return {};
}

// The families of fonts that carry name, as one family; nullptr when none does.
std::shared_ptr<const FamilyData> familyNamed(const FcFontSet& fonts, const char* name) {
    struct Found {
        FaceEntry face;
        std::string spelling;
    };
    std::vector<Found> found;
    for (int i = 0; i < fonts.nfont; ++i) {
        const FcPattern* font = fonts.fonts[i];
        if (!isSfnt(font) || isVariableWhole(font)) {
            continue;
        }
        std::string spelling = matchingFamilyName(font, name);
        FcChar8* file = nullptr;
        if (spelling.empty() || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) {
            continue;
        }
        FaceEntry face;
        face.file = reinterpret_cast<const char*>(file);
        face.index = integerOr(font, FC_INDEX, 0);
        face.weight = integerOr(font, FC_WEIGHT, FC_WEIGHT_REGULAR);
        face.slant = integerOr(font, FC_SLANT, FC_SLANT_ROMAN);
        face.width = integerOr(font, FC_WIDTH, FC_WIDTH_NORMAL);
        found.push_back({std::move(face), std::move(spelling)});
    }
    if (found.empty()) {
        return nullptr;
    }
    // Deterministic order whatever the order of fontconfig's caches: upright
    // normal-width regular faces first, so the canonical spelling is that of
    // the family's plain face.
    auto key = [](const Found& f) {
        return std::make_tuple(std::abs(f.face.width - FC_WIDTH_NORMAL), f.face.slant,
                               std::abs(f.face.weight - FC_WEIGHT_REGULAR), f.face.file,
                               f.face.index);
    };
    std::sort(found.begin(), found.end(),
              [&](const Found& a, const Found& b) { return key(a) < key(b); });

    auto family = std::make_shared<FamilyData>();
    family->name = utf16FromUtf8(found.front().spelling);
    family->faces.reserve(found.size());
    for (Found& f : found) {
        family->faces.push_back(std::move(f.face));
    }
    return family;
}

// The installed family named name, ignoring case; nullptr when none.
std::shared_ptr<const FamilyData> installedFamily(const std::string& name) {
    // fontconfig lists the fonts one of whose family names equals name
    // ignoring case and blanks: a superset of the exact matches, from which
    // familyNamed keeps the fonts whose name equals it ignoring case only.
    const FcPatternPtr pattern(FcPatternCreate());
    const FcObjectSetPtr objects(FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT,
                                                  FC_WIDTH, FC_FONTFORMAT, FC_VARIABLE,
                                                  static_cast<char*>(nullptr)));
    if (pattern == nullptr || objects == nullptr ||
        !FcPatternAddString(pattern.get(), FC_FAMILY,
                            reinterpret_cast<const FcChar8*>(name.c_str()))) {
        throw std::bad_alloc();
    }
    const FcFontSetPtr fonts(FcFontList(nullptr, pattern.get(), objects.get()));
    return fonts != nullptr ? familyNamed(*fonts, name.c_str()) : nullptr;
}

// name itself, then its metric-compatible aliases in the configuration's
// order of preference, each once (ignoring case). Installed or not.
std::vector<std::string> familyCandidates(const std::string& name) {
    std::vector<std::string> names{name};
    ensureFontconfig();
    const FcPatternPtr pattern(FcPatternCreate());
    if (pattern == nullptr || !FcPatternAddString(pattern.get(), FC_FAMILY,
                                                  reinterpret_cast<const FcChar8*>(name.c_str()))) {
        throw std::bad_alloc();
    }
    // Only the configuration's family edits: no FcDefaultSubstitute, whose
    // defaults add nothing to the family list.
    if (!FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern)) {
        throw std::bad_alloc();
    }
    FcValue value;
    FcValueBinding binding = FcValueBindingWeak;
    for (int n = 0;
         FcPatternGetWithBinding(pattern.get(), FC_FAMILY, n, &value, &binding) == FcResultMatch;
         ++n) {
        // A "same" alias takes the binding of the value it was added for, so
        // after substitution the aliases of the (strong) requested name read
        // as strong; substitutes and generic fallbacks are weak.
        if (binding == FcValueBindingWeak || value.type != FcTypeString) {
            continue;
        }
        const auto* candidate = reinterpret_cast<const char*>(value.u.s);
        const bool known = std::any_of(names.begin(), names.end(), [&](const std::string& k) {
            return FcStrCmpIgnoreCase(reinterpret_cast<const FcChar8*>(k.c_str()), value.u.s) == 0;
        });
        if (!known) {
            names.emplace_back(candidate);
        }
    }
    return names;
}

std::shared_ptr<const FamilyData> lookUpFamily(const std::string& name) {
    if (auto family = installedFamily(name)) {
        return family;
    }
    const std::vector<std::string> candidates = familyCandidates(name);
    for (std::size_t i = 1; i < candidates.size(); ++i) {
        if (auto family = installedFamily(candidates[i])) {
            return family;
        }
    }
    return nullptr;
}

} // namespace

std::shared_ptr<const FamilyData> findFamily(std::string_view utf8Name) {
    const std::string name(utf8Name);
    if (name.empty() || name.find('\0') != std::string::npos) {
        return nullptr;
    }
    ensureFontconfig();
    // The process's fonts are those of fontconfig's configuration at start:
    // what a name resolves to, or that it resolves to nothing, is asked once.
    // A renderer makes a font per font change, and listing fonts costs far
    // more than drawing a line of text.
    static std::mutex mutex;
    static std::unordered_map<std::string, std::shared_ptr<const FamilyData>> known;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (const auto it = known.find(name); it != known.end()) {
            return it->second;
        }
    }
    std::shared_ptr<const FamilyData> family = lookUpFamily(name);
    const std::lock_guard<std::mutex> lock(mutex);
    return known.emplace(name, std::move(family)).first->second;
}

std::shared_ptr<const FamilyData> findGenericFamily(const char* alias) {
    ensureFontconfig();
    const FcPatternPtr pattern(FcNameParse(reinterpret_cast<const FcChar8*>(alias)));
    if (pattern == nullptr) {
        throw std::bad_alloc();
    }
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const FcFontSetPtr sorted(FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
    if (sorted == nullptr) {
        return nullptr;
    }
    for (int i = 0; i < sorted->nfont; ++i) {
        const FcPattern* font = sorted->fonts[i];
        FcChar8* family = nullptr;
        if (!isSfnt(font) || FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch) {
            continue;
        }
        if (auto data = findFamily(reinterpret_cast<const char*>(family))) {
            return data;
        }
    }
    return nullptr;
}

} // namespace Gdiplus::detail
