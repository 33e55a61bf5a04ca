#pragma once

#include "Core/String.h"

namespace Drawing::GDIPLUS {

// Style bits a PDF font name can carry in its suffixes (GDI+ FontStyle values).
constexpr int kPdfNameBold = 1;
constexpr int kPdfNameItalic = 2;

// The family name of a PDF font without its subset prefix ("ABCDEF+"),
// separators ("-", "_", "/") and style suffixes (",Bold", ",Italic"), cut
// before the first other special character, with words run together in camel
// case split apart ("TimesNewRoman" becomes "Times New Roman"). Style bits
// found in the name are added to style.
Core::String cleanPdfFamilyName(Core::String name, int& style);

// The installed family that stands in for a PDF standard font name (any
// case): "Courier New", "Times New Roman", "Arial" or "Wingdings"; null for
// every other name.
const char16_t* standardFontSubstitute(const Core::String& requested);

} // namespace Drawing::GDIPLUS
