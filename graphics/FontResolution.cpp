// Drawing-model fonts to cached GDI+ fonts: the family as named, or cleaned up
// from the decorated names that fonts of PDF documents carry, with the PDF
// standard fonts replaced by the families that stand in for them.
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
const Gdiplus::FontFamily* genericSansSerif() {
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
// The result may have failed: its last status then is not Ok.
std::unique_ptr<Gdiplus::Font> makeFont(const Core::String& name, float size, INT style) {
    const Gdiplus::FontFamily named(name.c_str(), nullptr);
    const Gdiplus::FontFamily* family = &named;
    if (named.GetLastStatus() != Gdiplus::Ok) {
        family = genericSansSerif();
        if (family == nullptr) {
            return nullptr;
        }
    }
    auto font = std::make_unique<Gdiplus::Font>(family, size, style, Gdiplus::UnitPixel);
    if (font->GetLastStatus() != Gdiplus::Ok && family != genericSansSerif() &&
        genericSansSerif() != nullptr) {
        font = std::make_unique<Gdiplus::Font>(genericSansSerif(), size, style, Gdiplus::UnitPixel);
    }
    return font;
}

bool failed(const Gdiplus::Font* font) {
    return font == nullptr || font->GetLastStatus() != Gdiplus::Ok;
}

// Keeps what GDI+ found when its family name contains the requested one;
// otherwise a standard font name is replaced by its stand-in. A failed font
// is never kept.
std::unique_ptr<Gdiplus::Font> substitute(std::unique_ptr<Gdiplus::Font> font,
                                          const Core::String& requested, float size, INT style) {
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
        if (chosenName.find(requested) == -1) {
            if (const char16_t* used = standardFontSubstitute(requested)) {
                font = makeFont(Core::String(used), size, style);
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
    std::unique_ptr<Gdiplus::Font> made = makeFont(requested, current.getFontSize(), style);
    made = substitute(std::move(made), requested, current.getFontSize(), style);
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
    std::unique_ptr<Gdiplus::Font> made = makeFont(cleaned, current.getFontSize(), style);
    made = substitute(std::move(made), cleaned, current.getFontSize(), style);
    gFont = AutoPtr<Gdiplus::Font>(made.release(), Core::Ownership::Owned);
    return gFont;
}

} // namespace Drawing::GDIPLUS
