#pragma once

#include "CodeToGlyph.h"
#include "ReplayStats.h"
#include "TextRoute.h"

#include "Core/ByteArray.h"
#include "Core/SmartPtr.h"
#include "Core/String.h"
#include "Drawing/Font.h"
#include "Drawing/Path.h"
#include "Drawing/ResourceManager.h"
#include "Fonts/FontProgram.h"
#include "Fonts/ResourceManagerImpl.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class GfxFont;
class XRef;

namespace PdfRender {

// How a PDF font is asked for through the drawing interface.
struct FontFace {
    Core::String family;
    Drawing::Font::FontStyle style = Drawing::Font::FontStyleNormal;
    Drawing::Font::FontWeight weight = Drawing::Font::FontWeightNormal;
    bool embedded = false; // served by the document's own font program
    // The program the font library serves for the face (shared with the
    // output contexts of the same resource manager).
    Core::SmartPtr<Drawing::FontProgram> program;
    // The output context's text route for program, decided once per face.
    TextRoute route = TextRoute::DriverString;
    // For a program of the document's: the glyph each code selects.
    std::shared_ptr<const CodeToGlyph> glyphs;
};

// A system font file that serves a font the document does not embed, read
// once per process.
struct SystemSubstitute {
    std::string path;
    Core::ByteArray bytes; // empty when the file cannot be read
};

// Look-ups of system fonts for fonts not embedded, and files read for them,
// since the process started (each once per process).
struct SubstituteCounts {
    std::size_t lookups = 0;
    std::size_t filesRead = 0;
};
SubstituteCounts systemSubstituteCounts();

// Embedded font programs read since the process started: each once per
// document and process, whatever the workers.
std::size_t embeddedProgramsRead();
// Lets the programs of the document just rendered go.
void forgetEmbeddedPrograms();

// Hands the document's fonts to the font library. An embedded font program is
// registered from its bytes under a family name of its own (the PDF name,
// with " #n" added when two programs share a name), so that the font library
// reports it as a document font and draws it itself; a font without a usable
// program is requested by its PDF name ("ABCDEF+Arial,Bold"), which the
// library cleans up and maps to the system's fonts.
//
// Every output context has its own resource manager, so registrations are
// kept per manager: pattern tiles and fragments get the fonts they use too.
class FontRegistry {
public:
    // document names the file: the registries of one document share its
    // embedded programs (empty: a document of its own).
    FontRegistry(XRef* xref, ReplayStats& stats, const std::string& document = {});
    ~FontRegistry();
    FontRegistry(const FontRegistry&) = delete;
    FontRegistry& operator=(const FontRegistry&) = delete;

    // The face to request for font from manager; nothing when the font
    // library cannot serve it (counted once per font and manager).
    std::optional<FontFace> faceFor(GfxFont& font,
                                    Core::SmartPtr<Drawing::ResourceManager> manager);

    // A drawing-model font of the face at size, reused while face and size
    // stay the same (the output context keeps its platform font per object).
    Core::SmartPtr<Drawing::Font> modelFont(const FontFace& face, float size);

    // The outline of glyph in program (design units, y up), made once per
    // program and glyph; null for a blank glyph or one out of all
    // proportion. Nothing when the program has no outline for it.
    std::optional<Core::SmartPtr<Drawing::Path>> glyphOutline(const Drawing::FontProgram& program,
                                                              unsigned int glyph);

private:
    // The bytes of an embedded program, read once per document and process;
    // empty when the font has none or they cannot be read.
    Core::ByteArray programBytes(GfxFont& font);
    // For a CID font the document does not embed: the family under which
    // manager serves the system font that Poppler's own renderer locates for
    // it (through fontconfig, by the language of the font's collection, where
    // the font's name alone finds a Latin face without its glyphs). Each
    // file is read once and registered once per manager.
    std::optional<Core::String> substituteFamily(GfxFont& font,
                                                 Drawing::ResourceManagerImpl& manager);

    XRef* xref;
    ReplayStats& stats;
    const std::string document;
    // Keyed by (manager, font object number and generation).
    std::map<std::pair<const void*, std::pair<int, int>>, std::optional<FontFace>> faces;
    std::map<std::pair<const void*, std::string>, int> familyUses;
    std::map<std::pair<const void*, std::string>, std::optional<Core::String>> substituteFamilies;
    // Outlines by program and glyph index, kept from a glyph's second use
    // on: most glyphs of a CJK page are drawn once, and keeping those held
    // some hundreds of kilobytes at the page's peak for nothing, while a
    // glyph drawn again is made once more and then kept. Both are forgotten
    // all at once past kMaxOutlines (a page of text uses a few hundred).
    static constexpr std::size_t kMaxOutlines = 1u << 16;
    using GlyphKey = std::pair<const void*, unsigned int>;
    std::map<GlyphKey, std::optional<Core::SmartPtr<Drawing::Path>>> outlines;
    std::set<GlyphKey> outlinedOnce;
    Core::SmartPtr<Drawing::Font> lastFont;
    Core::String lastFamily;
    float lastSize = 0.0f;
};

} // namespace PdfRender
