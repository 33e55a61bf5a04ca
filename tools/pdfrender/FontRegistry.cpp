#include "FontRegistry.h"

#include "GlyphOutlinePath.h"
#include "StandardFonts.h"

#include "Core/ByteArray.h"
#include "Core/Exception.h"
#include "Fonts/ResourceManagerImpl.h"

#include "GfxFont.h"
#include "XRef.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>

namespace PdfRender {

namespace {

// Largest embedded program handed to the font library.
constexpr std::size_t kMaxFontBytes = 64u << 20;

std::pair<int, int> keyOf(const GfxFont& font) {
    const Ref* id = font.getID();
    return {id->num, id->gen};
}

std::string pdfName(const GfxFont& font) {
    if (font.getName() && !font.getName()->empty()) {
        return *font.getName();
    }
    if (font.getFamily() != nullptr && font.getFamily()->getLength() > 0) {
        return font.getFamily()->toStr();
    }
    return "Helvetica";
}

// The bytes of a font file of at most kMaxFontBytes; empty when it cannot be
// read.
std::vector<unsigned char> fileBytes(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size == 0 || size > kMaxFontBytes) {
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        return {};
    }
    return bytes;
}

// What the system serves for a CID font that the document does not embed,
// looked up once per process and shared by every worker: Poppler finds it
// through fontconfig under its global parameters' lock, and each worker
// reading and copying the file (a CJK font is megabytes) on its first page
// made that page the slowest of the run. The answer depends only on what
// the key holds, the properties Poppler's look-up reads (the name, the
// flags, weight and width, and the collection, whose language fontconfig
// matches), so a font of another document with the same key gets the same
// file.
struct SubstituteKey {
    std::string name;
    int type = 0;
    int flags = 0;
    int weight = 0;
    int stretch = 0;
    std::string collection;
    auto operator<=>(const SubstituteKey&) const = default;
};

struct SubstituteSlot {
    std::once_flag once;
    std::shared_ptr<const SystemSubstitute> found; // null: none
};

class SubstituteLookups {
public:
    std::shared_ptr<const SystemSubstitute> find(GfxFont& font, XRef* xref) {
        SubstituteKey key;
        key.name = font.getName() ? *font.getName() : std::string();
        key.type = static_cast<int>(font.getType());
        key.flags = font.getFlags();
        key.weight = static_cast<int>(font.getWeight());
        key.stretch = static_cast<int>(font.getStretch());
        if (const GooString* collection = static_cast<GfxCIDFont&>(font).getCollection()) {
            key.collection = collection->toStr();
        }
        SubstituteSlot& slot = slotFor(slots, key);
        std::call_once(slot.once, [&] {
            lookups.fetch_add(1, std::memory_order_relaxed);
            const std::optional<GfxFontLoc> location = font.locateFont(xref, nullptr);
            if (location && location->locType == gfxFontLocExternal && location->fontNum == 0) {
                slot.found = fileOf(location->path);
            }
        });
        return slot.found;
    }

    SubstituteCounts counts() const {
        return {lookups.load(std::memory_order_relaxed), reads.load(std::memory_order_relaxed)};
    }

private:
    struct FileSlot {
        std::once_flag once;
        std::shared_ptr<const SystemSubstitute> file;
    };

    template <typename Key, typename Slot>
    Slot& slotFor(std::map<Key, std::unique_ptr<Slot>>& map, const Key& key) {
        const std::lock_guard<std::mutex> lock(mutex);
        std::unique_ptr<Slot>& slot = map[key];
        if (!slot) {
            slot = std::make_unique<Slot>();
        }
        return *slot;
    }

    // One copy of each file's bytes; font programs made from it take their
    // own (the byte array's copies share its storage).
    std::shared_ptr<const SystemSubstitute> fileOf(const std::string& path) {
        FileSlot& slot = slotFor(files, path);
        std::call_once(slot.once, [&] {
            reads.fetch_add(1, std::memory_order_relaxed);
            auto file = std::make_shared<SystemSubstitute>();
            file->path = path;
            std::vector<unsigned char> bytes = fileBytes(path);
            if (!bytes.empty()) {
                file->bytes =
                    Core::ByteArray(bytes.data(), bytes.size(), Core::ByteOwnership::Copy);
            }
            slot.file = std::move(file);
        });
        return slot.file;
    }

    std::mutex mutex;
    std::map<SubstituteKey, std::unique_ptr<SubstituteSlot>> slots;
    std::map<std::string, std::unique_ptr<FileSlot>> files;
    std::atomic<std::size_t> lookups{0};
    std::atomic<std::size_t> reads{0};
};

SubstituteLookups& substituteLookups() {
    static SubstituteLookups lookups;
    return lookups;
}

std::shared_ptr<const SystemSubstitute> systemSubstitute(GfxFont& font, XRef* xref) {
    return substituteLookups().find(font, xref);
}

// The embedded font programs of the document being rendered, read once and
// shared by every worker (each worker's copy of the document would decode
// them again on its first pages, which makes those the slowest of the run).
// A font object of one file has the same program whichever copy of the
// document reads it. Forgotten when the document's run ends.
class EmbeddedPrograms {
public:
    Core::ByteArray find(const std::string& document, std::pair<int, int> font,
                         const std::function<Core::ByteArray()>& read) {
        // Held here too: the slot outlives a forget that runs meanwhile.
        std::shared_ptr<Slot> slot;
        {
            const std::lock_guard<std::mutex> lock(mutex);
            std::shared_ptr<Slot>& entry = slots[{document, font}];
            if (!entry) {
                entry = std::make_shared<Slot>();
            }
            slot = entry;
        }
        std::call_once(slot->once, [&] {
            reads.fetch_add(1, std::memory_order_relaxed);
            slot->bytes = read();
        });
        return slot->bytes;
    }

    void forget() {
        const std::lock_guard<std::mutex> lock(mutex);
        slots.clear();
    }

    std::size_t programsRead() const { return reads.load(std::memory_order_relaxed); }

private:
    struct Slot {
        std::once_flag once;
        Core::ByteArray bytes; // empty: no program that can be handed on
    };
    std::mutex mutex;
    std::map<std::pair<std::string, std::pair<int, int>>, std::shared_ptr<Slot>> slots;
    std::atomic<std::size_t> reads{0};
};

EmbeddedPrograms& embeddedPrograms() {
    static EmbeddedPrograms programs;
    return programs;
}

// A document name of its own for a registry whose document has none.
std::string uniqueDocument() {
    static std::atomic<unsigned long long> next{0};
    return "\n" + std::to_string(next.fetch_add(1));
}

// The style of the face: the font's flags and weight, or its name. The
// standard fonts carry their style in the name only
// ("Helvetica-BoldOblique"); the subset prefix is no part of it.
void applyStyle(GfxFont& font, const std::string& name, FontFace& face) {
    const std::string styleName =
        name.substr(name.find('+') == std::string::npos ? 0 : name.find('+') + 1);
    const bool namedItalic = styleName.find("Italic") != std::string::npos ||
                             styleName.find("Oblique") != std::string::npos;
    const bool namedBold = styleName.find("Bold") != std::string::npos ||
                           styleName.find("Black") != std::string::npos ||
                           styleName.find("Heavy") != std::string::npos;
    if (font.isItalic() || namedItalic) {
        face.style = Drawing::Font::FontStyleItalic;
    }
    if (font.isBold() || namedBold || font.getWeight() >= GfxFont::W700) {
        face.weight = Drawing::Font::FontWeightBold;
    }
}

// The face with the program the font library gives for its family and
// style, and for an embedded program the mapping from the document's codes
// to its glyphs; nothing when the library serves no program.
std::optional<FontFace> resolved(FontFace face, GfxFont& font, const Core::ByteArray& bytes,
                                 Drawing::ResourceManagerImpl& manager) {
    try {
        auto probe = Core::makeSmart<Drawing::Font>(face.family, 12.0f, face.style, face.weight);
        face.program = manager.getFont(probe);
        if (face.program.isNull()) {
            return std::nullopt;
        }
        face.route = textRouteOf(*face.program);
        if (face.embedded) {
            if (std::optional<CodeToGlyph> glyphs =
                    CodeToGlyph::of(font, {bytes.ptr(), bytes.size()}, *face.program)) {
                face.glyphs = std::make_shared<const CodeToGlyph>(std::move(*glyphs));
            }
        }
        return face;
    } catch (const Core::Exception&) {
        return std::nullopt;
    }
}

} // namespace

FontRegistry::FontRegistry(XRef* x, ReplayStats& s, const std::string& documentA)
    : xref(x), stats(s), document(documentA.empty() ? uniqueDocument() : documentA) {}

FontRegistry::~FontRegistry() = default;

Core::ByteArray FontRegistry::programBytes(GfxFont& font) {
    Ref embedded;
    if (font.getType() == fontType3 || !font.getEmbeddedFontID(&embedded)) {
        return {};
    }
    return embeddedPrograms().find(document, keyOf(font), [&] {
        Core::ByteArray read;
        std::optional<std::vector<unsigned char>> program = font.readEmbFontFile(xref);
        if (program && !program->empty() && program->size() <= kMaxFontBytes) {
            read = Core::ByteArray(program->data(), program->size(), Core::ByteOwnership::Copy);
        }
        return read;
    });
}

std::optional<Core::String> FontRegistry::substituteFamily(GfxFont& font,
                                                           Drawing::ResourceManagerImpl& manager) {
    Ref embedded;
    if (!font.isCIDFont() || font.getEmbeddedFontID(&embedded)) {
        return std::nullopt;
    }
    const std::shared_ptr<const SystemSubstitute> substitute = systemSubstitute(font, xref);
    if (!substitute) {
        return std::nullopt;
    }
    const std::string& path = substitute->path;
    const auto registered = substituteFamilies.find({&manager, path});
    if (registered != substituteFamilies.end()) {
        return registered->second;
    }
    std::optional<Core::String> family;
    if (!substitute->bytes.empty()) {
        try {
            // Named after the file, so that no family of the system or the
            // document is taken for it.
            const Core::String name = Core::String::fromUtf8("substitute " + path);
            if (!manager.registerFont(name, substitute->bytes).isNull()) {
                family = name;
            }
        } catch (const Core::Exception&) {
        }
    }
    substituteFamilies.emplace(std::make_pair(&manager, path), family);
    return family;
}

std::optional<FontFace> FontRegistry::faceFor(GfxFont& font,
                                              Core::SmartPtr<Drawing::ResourceManager> manager) {
    auto* impl = dynamic_cast<Drawing::ResourceManagerImpl*>(manager.get());
    if (impl == nullptr) {
        return std::nullopt;
    }
    const auto key = std::make_pair(static_cast<const void*>(impl), keyOf(font));
    auto found = faces.find(key);
    if (found != faces.end()) {
        return found->second;
    }

    FontFace face;
    const std::string name = pdfName(font);
    // A font the document does not embed is asked for by the family the
    // system serves for its name; an embedded one gets its own family below.
    face.family = Core::String::fromUtf8(standardFamilyFor(name));
    applyStyle(font, name, face);

    if (std::optional<Core::String> substitute = substituteFamily(font, *impl)) {
        face.family = *substitute;
    }
    const Core::ByteArray bytes = programBytes(font);
    if (!bytes.empty()) {
        // A family of its own for every program: two subsets of one font
        // carry different glyphs under the same name.
        int& uses = familyUses[{impl, name}];
        std::string family = name;
        if (uses > 0) {
            family += " #" + std::to_string(uses + 1);
        }
        ++uses;
        try {
            const Core::String familyName = Core::String::fromUtf8(family);
            if (!impl->registerFont(familyName, bytes).isNull()) {
                face.family = familyName;
                face.embedded = true;
                ++stats.embeddedFonts;
            }
        } catch (const Core::Exception&) {
            // Not a program the font library reads: ask for the name instead.
        }
    }

    const std::optional<FontFace> result = resolved(std::move(face), font, bytes, *impl);
    if (!result) {
        stats.count(Approximation::UnresolvedFont);
    }
    faces.emplace(key, result);
    return result;
}

std::optional<Core::SmartPtr<Drawing::Path>>
FontRegistry::glyphOutline(const Drawing::FontProgram& program, unsigned int glyph) {
    const auto key = std::make_pair(static_cast<const void*>(&program), glyph);
    const auto known = outlines.find(key);
    if (known != outlines.end()) {
        return known->second;
    }
    if (outlines.size() >= kMaxOutlines || outlinedOnce.size() >= kMaxOutlines) {
        outlines.clear();
        outlinedOnce.clear();
    }
    std::optional<Core::SmartPtr<Drawing::Path>> result;
    GlyphOutlinePath outline;
    if (program.decomposeGlyph(glyph, program.getSynthesis(), outline)) {
        result = outline.finished() ? outline.path() : Core::SmartPtr<Drawing::Path>();
    }
    if (outlinedOnce.erase(key) > 0) {
        outlines.emplace(key, result);
    } else {
        outlinedOnce.insert(key);
    }
    return result;
}

Core::SmartPtr<Drawing::Font> FontRegistry::modelFont(const FontFace& face, float size) {
    if (lastFont.isNull() || size != lastSize || lastFamily.compare(face.family) != 0 ||
        lastFont->getFontStyle() != face.style || lastFont->getFontWeight() != face.weight) {
        lastFont = Core::makeSmart<Drawing::Font>(face.family, size, face.style, face.weight);
        lastFamily = face.family;
        lastSize = size;
    }
    return lastFont;
}

SubstituteCounts systemSubstituteCounts() {
    return substituteLookups().counts();
}

std::size_t embeddedProgramsRead() {
    return embeddedPrograms().programsRead();
}

void forgetEmbeddedPrograms() {
    embeddedPrograms().forget();
}

} // namespace PdfRender
