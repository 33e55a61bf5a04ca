// Font flat functions.

#include "core/Api.h"
#include "platform/GdiplusFont.h"
#include "text/DesignMetrics.h"
#include "text/FaceChoice.h"
#include "text/FontFace.h"
#include "text/GpFont.h"

#include <cmath>
#include <memory>

namespace Gdiplus {

using detail::apiCall;

namespace {

// Creates, copies, deletes and queries font handles. GdipCreateFont validates its arguments,
// chooses a face, checks that its metrics can be read and gets the shared DrawnFace before it
// builds the GpFont. The other functions need a font made that way and mostly read back what it
// stored.
constexpr INT kKnownStyleBits =
    FontStyleBold | FontStyleItalic | FontStyleUnderline | FontStyleStrikeout;

// UnitDisplay lies between UnitWorld and UnitPixel in the enumeration and is the value this leaves
// out; numbers beyond UnitMillimeter fail too.
bool isFontUnit(INT unit) {
    return unit == UnitWorld || (unit >= UnitPixel && unit <= UnitMillimeter);
}

} // namespace

extern "C" {

Status WINGDIPAPI GdipCreateFont(GDIPCONST GpFontFamily* fontFamily, REAL emSize, INT style,
                                 INT unit, GpFont** font) {
    return apiCall([&] {
        if (fontFamily == nullptr || font == nullptr) {
            return InvalidParameter;
        }
        *font = nullptr;
        // The finite test is needed beside the sign test, since NaN <= 0 is false. Unknown style
        // bits are refused, while Bold with Underline (1 | 4 = 5) passes.
        if (!std::isfinite(emSize) || emSize <= 0.0f || !isFontUnit(unit) ||
            (style & ~kKnownStyleBits) != 0) {
            return InvalidParameter;
        }
        const auto& family = fontFamily->data;
        const auto choice = detail::chooseFace(family->faces, style);
        // The face must open as an sfnt font; Cairo itself opens it only when drawing.
        if (!choice || !detail::designMetrics(family->faces[choice->face])) {
            return FontStyleNotFound;
        }
        // Emboldening is part of the shared face, whereas the slant travels in choice and is
        // applied when drawing.
        std::shared_ptr<detail::DrawnFace> face =
            detail::drawnFace(family->faces[choice->face], choice->embolden);
        if (face == nullptr) {
            return OutOfMemory;
        }
        *font =
            new GpFont(family, emSize, style, static_cast<Unit>(unit), *choice, std::move(face));
        return Ok;
    });
}

Status WINGDIPAPI GdipCloneFont(GpFont* font, GpFont** cloneFont) {
    return apiCall([&] {
        if (font == nullptr || cloneFont == nullptr) {
            return InvalidParameter;
        }
        *cloneFont = font->clone().release();
        return Ok;
    });
}

Status WINGDIPAPI GdipDeleteFont(GpFont* font) {
    return apiCall([&] {
        if (font == nullptr) {
            return InvalidParameter;
        }
        // The DrawnFace survives this, because drawnFace keeps its own reference for later fonts.
        delete font;
        return Ok;
    });
}

// Each call makes a new handle that the caller must delete. It shares the family data, so it stays
// usable after the font is gone.
Status WINGDIPAPI GdipGetFamily(GpFont* font, GpFontFamily** family) {
    return apiCall([&] {
        if (font == nullptr || family == nullptr) {
            return InvalidParameter;
        }
        *family = new GpFontFamily(font->family, GpFontFamily::Lifetime::CallerOwned);
        return Ok;
    });
}

// Returns the style as requested at creation, including underline and strikeout, not the style of
// the face that was chosen.
Status WINGDIPAPI GdipGetFontStyle(GpFont* font, INT* style) {
    return apiCall([&] {
        if (font == nullptr || style == nullptr) {
            return InvalidParameter;
        }
        *style = font->style;
        return Ok;
    });
}

// The size is in the font's own unit, unconverted, so it means something only together with
// GdipGetFontUnit.
Status WINGDIPAPI GdipGetFontSize(GpFont* font, REAL* size) {
    return apiCall([&] {
        if (font == nullptr || size == nullptr) {
            return InvalidParameter;
        }
        *size = font->emSize;
        return Ok;
    });
}

Status WINGDIPAPI GdipGetFontUnit(GpFont* font, Unit* unit) {
    return apiCall([&] {
        if (font == nullptr || unit == nullptr) {
            return InvalidParameter;
        }
        *unit = font->unit;
        return Ok;
    });
}

} // extern "C"

} // namespace Gdiplus
