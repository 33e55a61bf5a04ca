#pragma once

#include <string>
#include <vector>

namespace Samples {

// Documents written object by object, for what producers such as cairo do
// not write: fonts that are not embedded, Type 3 fonts, form XObjects that
// recur, stencil and color-key masks, inline images, rotated pages. Each
// returns the file's bytes.
std::string standardFontsDocument();
std::string formsDocument();
std::string masksDocument();
std::string type3Document();
std::string rotatedDocument();
// Glyph origins at fractions of a point in both text routes; turned,
// slanted and horizontally scaled glyphs.
std::string glyphsDocument();

// The objects of the standard-font page, for PdfWriter's appendPage: the
// page first, with "{PARENT}" and "{n}" references.
std::vector<std::string> standardFontPageObjects();

} // namespace Samples
