// Drawing-model fonts to cached GDI+ fonts: the family as named, or cleaned up
// from the decorated names that fonts of PDF documents carry, with the PDF
// standard fonts replaced by the families that stand in for them; and the
// family so chosen as a font request, for the program that measures text.
#include "Core/Exception.h"
#include "graphics/FontNames.h"
#include "graphics/GraphicsOutputContext.h"
#include "platform/Gdiplus.h"

#include <array>
#include <memory>

namespace Drawing::GDIPLUS {

namespace {

static_assert(kPdfNameBold == Gdiplus::FontStyleBold && kPdfNameItalic == Gdiplus::FontStyleItalic);

// The process-wide generic sans-serif family, or null when it cannot be
// made: made and checked on first need (safely when two threads need it at
// once) and kept for the life of the process. Its status is read only
// there: reading a GDI+ object's last status also resets it, a write that
// threads sharing the family would race on.
const Gdiplus::FontFamily* kGenericSansSerif() {
    static const Gdiplus::FontFamily* const family = [] {
        const Gdiplus::FontFamily* generic = Gdiplus::FontFamily::GenericSansSerif();
        return generic != nullptr && generic->GetLastStatus() == Gdiplus::Ok ? generic : nullptr;
    }();
    return family;
}

INT styleBits(const Drawing::Font& font) {
    INT style = Gdiplus::FontStyleRegular;
    if (font.getFontStyle() == Drawing::Font::FontStyleItalic) {
        style |= Gdiplus::FontStyleItalic;
    }
    if (font.getFontWeight() == Drawing::Font::FontWeightBold) {
        style |= Gdiplus::FontStyleBold;
    }
    return style;
}

// A GDI+ font for a family name, falling back to the generic sans-serif
// family when the name is not installed or the font cannot be made on it.
// The font may have failed: its last status then is not Ok. named tells
// whether it is made on the family asked for, not on the fallback.
struct MadeFont {
    std::unique_ptr<Gdiplus::Font> font;
    bool named = false;
};

MadeFont makeFont(const Core::String& name, float size, INT style) {
    const Gdiplus::FontFamily named(name.c_str(), nullptr);
    const Gdiplus::FontFamily* family = &named;
    if (named.GetLastStatus() != Gdiplus::Ok) {
        family = kGenericSansSerif();
        if (family == nullptr) {
            return {};
        }
    }
    MadeFont made{std::make_unique<Gdiplus::Font>(family, size, style, Gdiplus::UnitPixel),
                  family == &named};
    if (made.font->GetLastStatus() != Gdiplus::Ok && family != kGenericSansSerif() &&
        kGenericSansSerif() != nullptr) {
        made.font =
            std::make_unique<Gdiplus::Font>(kGenericSansSerif(), size, style, Gdiplus::UnitPixel);
        made.named = false;
    }
    return made;
}

bool failed(const Gdiplus::Font* font) {
    return font == nullptr || font->GetLastStatus() != Gdiplus::Ok;
}

// The name of the family GDI+ chose for font, empty when it cannot be read.
Core::String familyNameOf(const Gdiplus::Font& font) {
    Gdiplus::FontFamily chosen;
    std::array<WCHAR, LF_FACESIZE> buffer{};
    if (font.GetFamily(&chosen) != Gdiplus::Ok ||
        chosen.GetFamilyName(buffer.data(), 0) != Gdiplus::Ok) {
        return Core::String();
    }
    return Core::String(buffer.data());
}

// Keeps what GDI+ found when its family name contains the requested one;
// otherwise a standard font name is replaced by its stand-in. Where the
// platform serves a name through a metric-compatible alias (fontconfig's:
// Helvetica by Nimbus Sans, Courier by Nimbus Mono PS), the alias of the
// requested name is kept unless the stand-in is installed under its own
// name, as on Windows: an alias of the stand-in (Arial by Liberation Sans)
// is no better a Helvetica than the alias of Helvetica itself, which is the
// face Poppler and the other renderers on this platform draw. A failed font
// is never kept.
std::unique_ptr<Gdiplus::Font> substitute(MadeFont made, const Core::String& requested, float size,
                                          INT style) {
    std::unique_ptr<Gdiplus::Font> font = std::move(made.font);
    if (font == nullptr) {
        return font;
    }
    Gdiplus::FontFamily chosen;
    if (font->GetFamily(&chosen) == Gdiplus::Ok) {
        std::array<WCHAR, LF_FACESIZE> buffer{};
        Core::String chosenName;
        if (chosen.GetFamilyName(buffer.data(), 0) == Gdiplus::Ok) {
            chosenName = Core::String(buffer.data());
        }
        const char16_t* used =
            chosenName.find(requested) == -1 ? standardFontSubstitute(requested) : nullptr;
        if (used != nullptr) {
            MadeFont standIn = makeFont(Core::String(used), size, style);
            const bool standInItself =
                standIn.named && !failed(standIn.font.get()) &&
                familyNameOf(*standIn.font).compareNoCase(Core::String(used)) == 0;
            if (standInItself || !made.named) {
                font = std::move(standIn.font);
            }
        }
    }
    if (failed(font.get())) {
        font.reset();
    }
    return font;
}

} // namespace

AutoPtr<Gdiplus::Font> GraphicsOutputContext::getGFont() {
    if (gFont.isUsable()) {
        return gFont;
    }
    const Drawing::Font& current = *font;
    const INT style = styleBits(current);
    const Core::String& requested = current.getFontFamily();
    std::unique_ptr<Gdiplus::Font> made = substitute(
        makeFont(requested, current.getFontSize(), style), requested, current.getFontSize(), style);
    gFont = AutoPtr<Gdiplus::Font>(made.release(), Core::Ownership::Owned);
    return gFont;
}

AutoPtr<Gdiplus::Font> GraphicsOutputContext::getGFontFromPdf() {
    if (gFont.isUsable()) {
        return gFont;
    }
    const Drawing::Font& current = *font;
    INT style = styleBits(current);
    const Core::String cleaned = cleanPdfFamilyName(current.getFontFamily(), style);
    std::unique_ptr<Gdiplus::Font> made = substitute(
        makeFont(cleaned, current.getFontSize(), style), cleaned, current.getFontSize(), style);
    gFont = AutoPtr<Gdiplus::Font>(made.release(), Core::Ownership::Owned);
    return gFont;
}

SmartPtr<Drawing::Font> GraphicsOutputContext::drawnFont() {
    const AutoPtr<Gdiplus::Font> made = getGFont();
    if (!made.isUsable()) {
        return SmartPtr<Drawing::Font>();
    }
    const Core::String family = familyNameOf(*made);
    if (family.empty()) {
        return SmartPtr<Drawing::Font>();
    }
    return SmartPtr<Drawing::Font>(new Drawing::Font(family, font->getFontSize(),
                                                     font->getFontStyle(), font->getFontWeight()));
}

} // namespace Drawing::GDIPLUS
