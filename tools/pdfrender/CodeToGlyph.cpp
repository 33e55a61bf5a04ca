#include "CodeToGlyph.h"

#include "Fonts/FontProgram.h"

#include "GfxFont.h"
#include "GlobalParams.h"
#include "fofi/FoFiTrueType.h"
#include "goo/gmem.h"

#include <limits>
#include <memory>

namespace PdfRender {

namespace {

// Poppler's gmalloc'd tables, handed back with gfree.
struct GFree {
    void operator()(int* p) const { gfree(p); }
};
using PopplerTable = std::unique_ptr<int, GFree>;

std::vector<unsigned int> copyTable(const int* table, int length) {
    std::vector<unsigned int> copy;
    if (table == nullptr || length <= 0) {
        return copy;
    }
    copy.reserve(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) {
        copy.push_back(table[i] > 0 ? static_cast<unsigned int>(table[i]) : 0u);
    }
    return copy;
}

std::unique_ptr<FoFiTrueType> trueTypeOf(std::span<const unsigned char> bytes) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return nullptr;
    }
    return FoFiTrueType::make(bytes.data(), static_cast<int>(bytes.size()));
}

// A simple font's glyph for a glyph name, as Cairo's font engine finds it:
// the program's own name, else the Unicode value the name stands for, else
// the name's usual alternative ("hyphen" for "minus" and the like).
unsigned int glyphOfName(const char* name, const Drawing::FontProgram& program) {
    unsigned int glyph = program.getGlyphIndexByName(name);
    if (glyph == 0 && globalParams) {
        const Unicode u = globalParams->mapNameToUnicodeText(name);
        if (u != 0) {
            glyph = program.getGlyphIndex(static_cast<char32_t>(u));
        }
    }
    if (glyph == 0) {
        if (const char* alternate = GfxFont::getAlternateName(name)) {
            glyph = program.getGlyphIndexByName(alternate);
        }
    }
    return glyph;
}

} // namespace

std::optional<CodeToGlyph> CodeToGlyph::of(GfxFont& font, std::span<const unsigned char> bytes,
                                           const Drawing::FontProgram& program) {
    if (bytes.empty()) {
        return std::nullopt;
    }
    CodeToGlyph map;
    switch (font.getType()) {
    case fontType1:
    case fontType1C:
    case fontType1COT: {
        char** encoding = static_cast<Gfx8BitFont&>(font).getEncoding();
        map.table.assign(256, 0u);
        for (int code = 0; code < 256; ++code) {
            if (encoding[code] != nullptr) {
                map.table[static_cast<std::size_t>(code)] = glyphOfName(encoding[code], program);
            }
        }
        return map;
    }
    case fontTrueType:
    case fontTrueTypeOT: {
        const std::unique_ptr<FoFiTrueType> trueType = trueTypeOf(bytes);
        if (!trueType) {
            return std::nullopt;
        }
        const PopplerTable table{static_cast<Gfx8BitFont&>(font).getCodeToGIDMap(trueType.get())};
        if (!table) {
            return std::nullopt;
        }
        map.table = copyTable(table.get(), 256);
        return map;
    }
    case fontCIDType0:
    case fontCIDType0C:
    case fontCIDType0COT:
    case fontCIDType2:
    case fontCIDType2OT: {
        // CID-keyed CFF programs are indexed by CID in FreeType; TrueType
        // ones without a map by the CID as glyph index (Identity).
        const auto& cid = static_cast<GfxCIDFont&>(font);
        map.table =
            copyTable(cid.getCIDToGID(),
                      static_cast<int>(std::min<unsigned int>(cid.getCIDToGIDLen(), 1u << 24)));
        return map;
    }
    default:
        return std::nullopt;
    }
}

unsigned int CodeToGlyph::glyphFor(CharCode code) const {
    if (code < table.size()) {
        return table[code];
    }
    return code <= std::numeric_limits<unsigned int>::max() ? static_cast<unsigned int>(code) : 0u;
}

} // namespace PdfRender
