#pragma once
// Font families, fonts and driver-string text: flat functions and wrapper classes.
//
// Families are the installed sfnt (TrueType/OpenType) fonts as fontconfig lists
// them. A family is found only under a name one of its fonts carries (compared
// without regard to case); there is no substitution of similar families.
// Font sizes: UnitPixel and UnitWorld give an em of emSize world units; the
// physical units (Point, Inch, Document, Millimeter) are converted to world
// units through the Graphics' page unit and dpi when drawing. The world
// transform scales every font.

#include "platform/GdiplusBase.h"
#include "platform/GdiplusEnums.h"
#include "platform/GdiplusExport.h"
#include "platform/GdiplusGpTypes.h"
#include "platform/GdiplusTypes.h"
#include "platform/WinTypes.h"

#ifndef LF_FACESIZE
#define LF_FACESIZE 32
#endif
#ifndef LANG_NEUTRAL
#define LANG_NEUTRAL 0x00
#endif

namespace Gdiplus {

extern "C" {

// ---- Font families --------------------------------------------------------
// collection must be NULL (the installed fonts). Unknown name →
// FontFamilyNotFound; NULL name or out pointer → InvalidParameter.
GDIPLUS_API Status WINGDIPAPI GdipCreateFontFamilyFromName(GDIPCONST WCHAR* name,
                                                           GpFontCollection* fontCollection,
                                                           GpFontFamily** fontFamily);
// Deleting a process-wide generic family is Ok and changes nothing.
GDIPLUS_API Status WINGDIPAPI GdipDeleteFontFamily(GpFontFamily* fontFamily);
GDIPLUS_API Status WINGDIPAPI GdipCloneFontFamily(GpFontFamily* fontFamily,
                                                  GpFontFamily** clonedFontFamily);
// Process-wide families, created once on first use from fontconfig's
// "sans-serif", "serif" and "monospace"; they report the chosen font's own
// family name. FontFamilyNotFound when no sfnt font is configured for them.
GDIPLUS_API Status WINGDIPAPI GdipGetGenericFontFamilySansSerif(GpFontFamily** nativeFamily);
GDIPLUS_API Status WINGDIPAPI GdipGetGenericFontFamilySerif(GpFontFamily** nativeFamily);
GDIPLUS_API Status WINGDIPAPI GdipGetGenericFontFamilyMonospace(GpFontFamily** nativeFamily);
// The family's name as its fonts spell it, cut at LF_FACESIZE − 1 UTF-16 units
// and NUL-terminated. Every language gives the same name.
GDIPLUS_API Status WINGDIPAPI GdipGetFamilyName(GDIPCONST GpFontFamily* family,
                                                WCHAR name[LF_FACESIZE], LANGID language);
// TRUE for every style of a family that has a face: missing bold and italic
// faces are synthesised.
GDIPLUS_API Status WINGDIPAPI GdipIsStyleAvailable(GDIPCONST GpFontFamily* family, INT style,
                                                   BOOL* isStyleAvailable);
// Design units of the face that draws style: units per em, Windows ascent and
// descent (OS/2 usWinAscent/usWinDescent) and line spacing (hhea ascender −
// descender + line gap, at least ascent + descent).
GDIPLUS_API Status WINGDIPAPI GdipGetEmHeight(GDIPCONST GpFontFamily* family, INT style,
                                              UINT16* emHeight);
GDIPLUS_API Status WINGDIPAPI GdipGetCellAscent(GDIPCONST GpFontFamily* family, INT style,
                                                UINT16* cellAscent);
GDIPLUS_API Status WINGDIPAPI GdipGetCellDescent(GDIPCONST GpFontFamily* family, INT style,
                                                 UINT16* cellDescent);
GDIPLUS_API Status WINGDIPAPI GdipGetLineSpacing(GDIPCONST GpFontFamily* family, INT style,
                                                 UINT16* lineSpacing);

// ---- Fonts ----------------------------------------------------------------
// emSize: em height (not cell height), > 0 and finite. unit: any Unit but
// UnitDisplay. style: FontStyle bits (Regular 0, Bold 1, Italic 2, Underline 4,
// Strikeout 8); other bits → InvalidParameter. Bold and italic faces the
// family lacks are synthesised; FontStyleNotFound only when no face can be
// opened. The font keeps the family alive.
GDIPLUS_API Status WINGDIPAPI GdipCreateFont(GDIPCONST GpFontFamily* fontFamily, REAL emSize,
                                             INT style, INT unit, GpFont** font);
GDIPLUS_API Status WINGDIPAPI GdipCloneFont(GpFont* font, GpFont** cloneFont);
GDIPLUS_API Status WINGDIPAPI GdipDeleteFont(GpFont* font);
// A new family handle the caller deletes.
GDIPLUS_API Status WINGDIPAPI GdipGetFamily(GpFont* font, GpFontFamily** family);
GDIPLUS_API Status WINGDIPAPI GdipGetFontStyle(GpFont* font, INT* style);
GDIPLUS_API Status WINGDIPAPI GdipGetFontSize(GpFont* font, REAL* size);
GDIPLUS_API Status WINGDIPAPI GdipGetFontUnit(GpFont* font, Unit* unit);

// ---- Driver strings -------------------------------------------------------
// Paints glyphs with brush as the fill source, through the clip, the world and
// page transform and the Graphics' TextRenderingHint (SmoothingMode plays no
// part), like a fill.
// text: length UTF-16 code units (length −1: up to a NUL; 0: nothing drawn).
// flags: DriverStringOptions bits. CmapLookup: each unit is a character looked
// up through the font's cmap (a symbol cmap maps 0x20–0xFF to U+F020–U+F0FF);
// otherwise each unit is a glyph index. Missing characters draw the font's
// .notdef glyph: there is no shaping and no fallback font.
// positions: without RealizedAdvance one per unit, each the glyph's origin on
// the baseline in world coordinates; with RealizedAdvance only positions[0],
// later glyphs following by the font's design advances. Vertical and
// LimitSubpixel are accepted and ignored (glyphs are always laid horizontally).
// Underline and Strikeout draw no lines here.
// matrix (may be NULL) transforms each glyph about its own origin (its
// translation, if any, shifts every glyph).
// Glyph origins take GDI's convention for text: a baseline at device y = 40
// is the top edge of pixel row 40, so a flat-bottomed glyph inks rows < 40;
// hinted modes round each unrotated origin to a whole device pixel.
GDIPLUS_API Status WINGDIPAPI GdipDrawDriverString(GpGraphics* graphics, GDIPCONST UINT16* text,
                                                   INT length, GDIPCONST GpFont* font,
                                                   GDIPCONST GpBrush* brush,
                                                   GDIPCONST PointF* positions, INT flags,
                                                   GDIPCONST GpMatrix* matrix);

} // extern "C"

// ---- Wrapper classes ------------------------------------------------------

// A set of fonts. Only the installed fonts exist in this layer: every
// collection is that set (native handle NULL).
class FontCollection : public GdiplusBase {
public:
    FontCollection() = default;
    virtual ~FontCollection() = default;
    GpFontCollection* GetNativeFontCollection() const { return nativeFontCollection; }

protected:
    GpFontCollection* nativeFontCollection = nullptr;
};

class InstalledFontCollection : public FontCollection {};

class Font;

class FontFamily : public GdiplusBase {
public:
    FontFamily() = default;
    // GetLastStatus() (and IsAvailable()) tell whether the family was found.
    explicit FontFamily(const WCHAR* name, const FontCollection* fontCollection = nullptr) {
        GpFontFamily* f = nullptr;
        lastResult = GdipCreateFontFamilyFromName(
            name, fontCollection != nullptr ? fontCollection->GetNativeFontCollection() : nullptr,
            &f);
        nativeFamily = f;
    }
    ~FontFamily() {
        if (nativeFamily != nullptr) {
            GdipDeleteFontFamily(nativeFamily);
        }
    }

    // Process-wide objects, made on first call (after GdiplusStartup); never delete them.
    static const FontFamily* GenericSansSerif() {
        static const FontFamily family(GenericFontFamilySansSerif);
        return &family;
    }
    static const FontFamily* GenericSerif() {
        static const FontFamily family(GenericFontFamilySerif);
        return &family;
    }
    static const FontFamily* GenericMonospace() {
        static const FontFamily family(GenericFontFamilyMonospace);
        return &family;
    }

    FontFamily* Clone() const {
        GpFontFamily* f = nullptr;
        const Status s = SetStatus(GdipCloneFontFamily(nativeFamily, &f));
        return s == Ok ? new FontFamily(f) : nullptr;
    }
    Status GetFamilyName(WCHAR name[LF_FACESIZE], LANGID language = LANG_NEUTRAL) const {
        return SetStatus(GdipGetFamilyName(nativeFamily, name, language));
    }
    BOOL IsAvailable() const { return nativeFamily != nullptr; }
    BOOL IsStyleAvailable(INT style) const {
        BOOL available = FALSE;
        SetStatus(GdipIsStyleAvailable(nativeFamily, style, &available));
        return available;
    }
    UINT16 GetEmHeight(INT style) const {
        UINT16 v = 0;
        SetStatus(GdipGetEmHeight(nativeFamily, style, &v));
        return v;
    }
    UINT16 GetCellAscent(INT style) const {
        UINT16 v = 0;
        SetStatus(GdipGetCellAscent(nativeFamily, style, &v));
        return v;
    }
    UINT16 GetCellDescent(INT style) const {
        UINT16 v = 0;
        SetStatus(GdipGetCellDescent(nativeFamily, style, &v));
        return v;
    }
    UINT16 GetLineSpacing(INT style) const {
        UINT16 v = 0;
        SetStatus(GdipGetLineSpacing(nativeFamily, style, &v));
        return v;
    }
    Status GetLastStatus() const {
        const Status s = lastResult;
        lastResult = Ok;
        return s;
    }
    GpFontFamily* GetNativeFamily() const { return nativeFamily; }

private:
    friend class Font; // Font::GetFamily fills a caller's FontFamily

    explicit FontFamily(GpFontFamily* adopted) : nativeFamily(adopted) {}
    explicit FontFamily(GenericFontFamily generic) {
        GpFontFamily* f = nullptr;
        switch (generic) {
        case GenericFontFamilySerif:
            lastResult = GdipGetGenericFontFamilySerif(&f);
            break;
        case GenericFontFamilySansSerif:
            lastResult = GdipGetGenericFontFamilySansSerif(&f);
            break;
        case GenericFontFamilyMonospace:
            lastResult = GdipGetGenericFontFamilyMonospace(&f);
            break;
        }
        nativeFamily = f;
    }
    void Adopt(GpFontFamily* f, Status s) {
        if (nativeFamily != nullptr) {
            GdipDeleteFontFamily(nativeFamily);
        }
        nativeFamily = f;
        if (s != Ok) {
            lastResult = s;
        }
    }
    Status SetStatus(Status s) const {
        if (s != Ok) {
            lastResult = s;
        }
        return s;
    }

    GpFontFamily* nativeFamily = nullptr;
    mutable Status lastResult = Ok;
};

class Font : public GdiplusBase {
public:
    Font(const FontFamily* family, REAL emSize, INT style = FontStyleRegular,
         Unit unit = UnitPoint) {
        GpFont* f = nullptr;
        lastResult = GdipCreateFont(family != nullptr ? family->GetNativeFamily() : nullptr, emSize,
                                    style, unit, &f);
        nativeFont = f;
    }
    // By family name: a family that is not installed, or that cannot make the
    // font, is replaced by the generic sans-serif family; the font is failed
    // (GetLastStatus() != Ok) only when that fails too.
    Font(const WCHAR* familyName, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint,
         const FontCollection* fontCollection = nullptr) {
        GpFontFamily* family = nullptr;
        lastResult = GdipCreateFontFamilyFromName(
            familyName,
            fontCollection != nullptr ? fontCollection->GetNativeFontCollection() : nullptr,
            &family);
        if (lastResult != Ok) {
            family = nullptr;
            lastResult = GdipGetGenericFontFamilySansSerif(&family);
            if (lastResult != Ok) {
                return;
            }
        }
        GpFont* f = nullptr;
        lastResult = GdipCreateFont(family, emSize, style, unit, &f);
        if (lastResult != Ok) {
            GpFontFamily* generic = nullptr;
            if (GdipGetGenericFontFamilySansSerif(&generic) == Ok) {
                f = nullptr;
                lastResult = GdipCreateFont(generic, emSize, style, unit, &f);
            }
        }
        GdipDeleteFontFamily(family); // harmless for the generic family
        nativeFont = lastResult == Ok ? f : nullptr;
    }
    ~Font() {
        if (nativeFont != nullptr) {
            GdipDeleteFont(nativeFont);
        }
    }

    Font* Clone() const {
        GpFont* f = nullptr;
        const Status s = SetStatus(GdipCloneFont(nativeFont, &f));
        return s == Ok ? new Font(f) : nullptr;
    }
    Status GetFamily(FontFamily* family) const {
        if (family == nullptr) {
            return SetStatus(InvalidParameter);
        }
        GpFontFamily* f = nullptr;
        const Status s = SetStatus(GdipGetFamily(nativeFont, &f));
        family->Adopt(s == Ok ? f : nullptr, s);
        return s;
    }
    REAL GetSize() const {
        REAL size = 0.0f;
        SetStatus(GdipGetFontSize(nativeFont, &size));
        return size;
    }
    INT GetStyle() const {
        INT style = FontStyleRegular;
        SetStatus(GdipGetFontStyle(nativeFont, &style));
        return style;
    }
    Unit GetUnit() const {
        Unit unit = UnitPoint;
        SetStatus(GdipGetFontUnit(nativeFont, &unit));
        return unit;
    }
    BOOL IsAvailable() const { return nativeFont != nullptr; }
    Status GetLastStatus() const {
        const Status s = lastResult;
        lastResult = Ok;
        return s;
    }
    GpFont* GetNativeFont() const { return nativeFont; }

private:
    explicit Font(GpFont* adopted) : nativeFont(adopted) {}
    Status SetStatus(Status s) const {
        if (s != Ok) {
            lastResult = s;
        }
        return s;
    }

    GpFont* nativeFont = nullptr;
    mutable Status lastResult = Ok;
};

} // namespace Gdiplus
