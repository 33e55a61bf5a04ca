// Font family flat functions.

#include "core/Api.h"
#include "platform/GdiplusFont.h"
#include "text/DesignMetrics.h"
#include "text/FaceChoice.h"
#include "text/FamilyLookup.h"
#include "text/GpFont.h"
#include "text/Utf16.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>

namespace Gdiplus {

using detail::apiCall;
using Lifetime = GpFontFamily::Lifetime;

namespace {

// Longer names are no family's: GDI+ names fit LF_FACESIZE, and the bound keeps
// an unterminated caller buffer from being read without end.
constexpr std::size_t kMaxNameUnits = 1024;

// A generic family, resolved once per process; nullptr when none exists.
// The handle is never freed: fonts may still use it during static destruction.
GpFontFamily* genericFamily(const char* alias) {
    // The lookup returns shared data. Marking the handle ProcessWide is what makes
    // GdipDeleteFontFamily leave it alone.
    auto data = detail::findGenericFamily(alias);
    return data != nullptr ? new GpFontFamily(std::move(data), Lifetime::ProcessWide) : nullptr;
}

// Writes out even when family is null, so a caller that gets FontFamilyNotFound also sees a null
// handle.
Status answerGeneric(GpFontFamily* family, GpFontFamily** out) {
    if (out == nullptr) {
        return InvalidParameter;
    }
    *out = family;
    return family != nullptr ? Ok : FontFamilyNotFound;
}

// The shared path of the four metric getters: field is a pointer to the DesignMetrics member to
// copy. On any failure out is left as it was.
template <class Field>
Status metric(const GpFontFamily* family, INT style, UINT16* out, Field field) {
    if (family == nullptr || out == nullptr) {
        return InvalidParameter;
    }
    // Only the face index of the choice is used. A bold style on a family without a bold face
    // therefore reports the metrics of the lighter face that will be emboldened.
    const std::optional<detail::FaceChoice> choice = detail::chooseFace(family->data->faces, style);
    if (!choice) {
        return FontStyleNotFound;
    }
    const std::optional<detail::DesignMetrics> m =
        detail::designMetrics(family->data->faces[choice->face]);
    if (!m) {
        return FontStyleNotFound;
    }
    *out = (*m).*field;
    return Ok;
}

} // namespace

extern "C" {

// Measures the name, converts it to UTF-8 and leaves the matching to findFamily. A font collection
// is not accepted: any non-null one gives InvalidParameter. Once the arguments pass, the output is
// cleared, so a name that is not found leaves a null handle.
Status WINGDIPAPI GdipCreateFontFamilyFromName(GDIPCONST WCHAR* name,
                                               GpFontCollection* fontCollection,
                                               GpFontFamily** fontFamily) {
    return apiCall([&] {
        if (name == nullptr || fontFamily == nullptr || fontCollection != nullptr) {
            return InvalidParameter;
        }
        *fontFamily = nullptr;
        std::size_t length = 0;
        // The bound is inclusive so that length can reach 1025, which tells a name that is too
        // long from one of exactly 1024 units. At most 1025 units are read.
        while (length <= kMaxNameUnits && name[length] != 0) {
            ++length;
        }
        if (length == 0 || length > kMaxNameUnits) {
            return FontFamilyNotFound;
        }
        auto data = detail::findFamily(detail::utf8FromUtf16(std::u16string_view(name, length)));
        if (data == nullptr) {
            return FontFamilyNotFound;
        }
        *fontFamily = new GpFontFamily(std::move(data), Lifetime::CallerOwned);
        return Ok;
    });
}

// A generic family's handle is one pointer given to every caller, so deleting it returns Ok but
// frees nothing. Only CallerOwned handles are destroyed.
Status WINGDIPAPI GdipDeleteFontFamily(GpFontFamily* fontFamily) {
    return apiCall([&] {
        if (fontFamily == nullptr) {
            return InvalidParameter;
        }
        if (fontFamily->lifetime == Lifetime::CallerOwned) {
            delete fontFamily;
        }
        return Ok;
    });
}

// The clone shares the family data and is CallerOwned even when the source is a generic family. It
// must be deleted itself, and it outlives its source.
Status WINGDIPAPI GdipCloneFontFamily(GpFontFamily* fontFamily, GpFontFamily** clonedFontFamily) {
    return apiCall([&] {
        if (fontFamily == nullptr || clonedFontFamily == nullptr) {
            return InvalidParameter;
        }
        *clonedFontFamily = new GpFontFamily(fontFamily->data, Lifetime::CallerOwned);
        return Ok;
    });
}

// Function-local statics: C++ guarantees one thread-safe initialisation.
Status WINGDIPAPI GdipGetGenericFontFamilySansSerif(GpFontFamily** nativeFamily) {
    return apiCall([&] {
        // The static also remembers a null result, so a family missing at the first call stays
        // FontFamilyNotFound. If genericFamily throws, the static stays uninitialised and the next
        // call tries again.
        static GpFontFamily* const family = genericFamily("sans-serif");
        return answerGeneric(family, nativeFamily);
    });
}

Status WINGDIPAPI GdipGetGenericFontFamilySerif(GpFontFamily** nativeFamily) {
    return apiCall([&] {
        // Each getter has its own static, so a generic family is looked up only when it is first
        // asked for.
        static GpFontFamily* const family = genericFamily("serif");
        return answerGeneric(family, nativeFamily);
    });
}

Status WINGDIPAPI GdipGetGenericFontFamilyMonospace(GpFontFamily** nativeFamily) {
    return apiCall([&] {
        static GpFontFamily* const family = genericFamily("monospace");
        return answerGeneric(family, nativeFamily);
    });
}

// Copies the canonical name, which can differ from the name the family was asked for by, as with
// an alias. The language argument is ignored.
Status WINGDIPAPI GdipGetFamilyName(GDIPCONST GpFontFamily* family, WCHAR name[LF_FACESIZE],
                                    LANGID) {
    return apiCall([&] {
        if (family == nullptr || name == nullptr) {
            return InvalidParameter;
        }
        const std::u16string& full = family->data->name;
        // One unit is held back for the terminator: with LF_FACESIZE 32, a 40-unit name is cut to
        // a prefix of at most 31 units, and name[n] stays inside the buffer.
        const std::size_t n = detail::prefixUnits(full, LF_FACESIZE - 1);
        std::copy_n(full.begin(), n, name);
        name[n] = 0;
        return Ok;
    });
}

// Because missing styles are synthesised, this is TRUE for any family with at least one face, even
// if that face is neither bold nor italic.
Status WINGDIPAPI GdipIsStyleAvailable(GDIPCONST GpFontFamily* family, INT style,
                                       BOOL* isStyleAvailable) {
    return apiCall([&] {
        if (family == nullptr || isStyleAvailable == nullptr) {
            return InvalidParameter;
        }
        *isStyleAvailable = detail::chooseFace(family->data->faces, style) ? TRUE : FALSE;
        return Ok;
    });
}

// Like the three getters below, this names one DesignMetrics member and leaves the checks and the
// choice of face to metric. Values for one style thus come from the same face and can be combined,
// for instance cell ascent over em height.
Status WINGDIPAPI GdipGetEmHeight(GDIPCONST GpFontFamily* family, INT style, UINT16* emHeight) {
    return apiCall(
        [&] { return metric(family, style, emHeight, &detail::DesignMetrics::emHeight); });
}

Status WINGDIPAPI GdipGetCellAscent(GDIPCONST GpFontFamily* family, INT style, UINT16* cellAscent) {
    return apiCall(
        [&] { return metric(family, style, cellAscent, &detail::DesignMetrics::cellAscent); });
}

Status WINGDIPAPI GdipGetCellDescent(GDIPCONST GpFontFamily* family, INT style,
                                     UINT16* cellDescent) {
    return apiCall(
        [&] { return metric(family, style, cellDescent, &detail::DesignMetrics::cellDescent); });
}

Status WINGDIPAPI GdipGetLineSpacing(GDIPCONST GpFontFamily* family, INT style,
                                     UINT16* lineSpacing) {
    return apiCall(
        [&] { return metric(family, style, lineSpacing, &detail::DesignMetrics::lineSpacing); });
}

} // extern "C"

} // namespace Gdiplus
