#pragma once

#include <string>

namespace Samples {

// Documents written object by object, for what producers such as cairo do
// not write: fonts that are not embedded, Type 3 fonts, form XObjects that
// recur, stencil and color-key masks, inline images, rotated pages. Each
// returns the file's bytes.
// The standard-font page is also the last page of the bundled sample.
std::string standardFontsDocument();
std::string formsDocument();
std::string masksDocument();
std::string type3Document();
std::string rotatedDocument();
// Glyph origins at fractions of a point in both text routes; turned,
// slanted and horizontally scaled glyphs.
std::string glyphsDocument();

} // namespace Samples
