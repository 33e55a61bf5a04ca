#pragma once

#include "CharTypes.h"

#include <optional>
#include <span>
#include <vector>

class GfxFont;

namespace Drawing {
class FontProgram;
}

namespace PdfRender {

// The glyph an embedded font program shows for each character code, chosen
// as the PDF chooses it and as Poppler's Cairo output does: for CID-keyed
// fonts the CID through the CIDToGIDMap, or the CID itself; for TrueType the
// code through the font's (3,0), (1,0) or (3,1) table as the encoding says;
// for Type 1 and CFF the glyph name the encoding gives the code. The Unicode
// text of a glyph is what measuring and extraction see, and it often names
// no glyph of the program (a CID font without ToUnicode, a "fi" ligature
// whose text is two letters, a symbol font).
class CodeToGlyph {
public:
    // Nothing for a font without an embedded program the map applies to
    // (Type 3, fonts the system serves).
    static std::optional<CodeToGlyph> of(GfxFont& font, std::span<const unsigned char> bytes,
                                         const Drawing::FontProgram& program);

    // The glyph index for code in the program; 0 is .notdef, which the PDF
    // shows as the program draws it.
    unsigned int glyphFor(CharCode code) const;

private:
    // Codes at or beyond the table map to themselves, as Cairo's glyph
    // lookup has it (an identity map is an empty table).
    std::vector<unsigned int> table;
};

} // namespace PdfRender
