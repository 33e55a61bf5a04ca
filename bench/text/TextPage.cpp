/*
 * Builds the page that both renderers draw and keeps one per resolution. textPage() calls
 * makePage() on the first request for a dpi; that takes the text from bodyText(), the font file
 * from fontconfig, the positions from the library's font program and the glyph indices from
 * FreeType. The text is the same at every resolution, while sizes and positions scale with it.
 */
#include "TextPage.h"

#include "Core/SmartPtr.h"
#include "Core/String.h"
#include "Core/Vector.h"
#include "Drawing/Font.h"
#include "Fonts/ResourceManagerImpl.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace TextBench {
namespace {

constexpr float kPointsPerInch = 72.0f;
constexpr float kFontPoints = 10.0f;
constexpr float kLetterWidthInches = 8.5f;
constexpr float kLetterHeightInches = 11.0f;
constexpr float kMarginInches = 0.75f;

// Makes the same text on every run by stepping w through a fixed sequence: 0, 3, 24, 171, 191 pick
// "the fox care of Wa". The full stop depends on w as well, so a word may come with or without
// one.
std::vector<std::u16string> bodyText() {
    static const char* const words[] = {
        "the",   "quick",  "brown",   "fox",     "jumps",  "over",    "lazy",  "dog",
        "while", "page",   "layout",  "of",      "body",   "text",    "keeps", "every",
        "glyph", "within", "margins", "printed", "on",     "letter",  "paper", "with",
        "care",  "and",    "a",       "steady",  "rhythm", "Kerning", "AV",    "Wa"};
    std::string all;
    std::size_t w = 0;
    while (all.size() < static_cast<std::size_t>(kLines * kLineLength)) {
        all += words[w % std::size(words)];
        all += w % 11 == 10 ? ". " : " ";
        w = w * 7 + 3;
        w %= 1009;
    }
    std::vector<std::u16string> lines;
    for (int i = 0; i < kLines; ++i) {
        // The text is cut at a fixed width, in the middle of a word if need be, so that every line
        // has exactly kLineLength characters; what exceeds the last line is dropped.
        const std::string line = all.substr(static_cast<std::size_t>(i * kLineLength), kLineLength);
        lines.emplace_back(line.begin(), line.end());
    }
    return lines;
}

// The file of the regular face fontconfig lists under exactly family.
std::string regularFaceFile(const std::string& family) {
    FcInit();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, static_cast<char*>(nullptr));
    // FcFontList returns only fonts that match the pattern, whereas FcFontMatch would put the
    // nearest other font in place of a missing family. An empty list therefore means not
    // installed.
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    std::string file;
    FcChar8* path = nullptr;
    if (fonts != nullptr && fonts->nfont > 0 &&
        FcPatternGetString(fonts->fonts[0], FC_FILE, 0, &path) == FcResultMatch) {
        // path points into the font set, so it is copied before the set is destroyed.
        file = reinterpret_cast<const char*>(path);
    }
    if (fonts != nullptr) {
        FcFontSetDestroy(fonts);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    if (file.empty()) {
        throw std::runtime_error("DejaVu Sans is not installed");
    }
    return file;
}

struct FtFace {
    explicit FtFace(const std::string& file) {
        if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, file.c_str(), 0, &face) != 0) {
            throw std::runtime_error("cannot open " + file);
        }
    }
    ~FtFace() {
        // The face goes before its library: FT_Done_FreeType also frees the faces still open, and
        // face would then dangle.
        if (face != nullptr) {
            FT_Done_Face(face);
        }
        FT_Done_FreeType(library);
    }
    FtFace(const FtFace&) = delete;
    FtFace& operator=(const FtFace&) = delete;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

TextPage makePage(int dpi) {
    TextPage page;
    const auto scale = static_cast<float>(dpi);
    // At 96 dpi the page is 816 by 1056 pixels and the em 10 * 96 / 72 = 13.33 pixels; at 300 dpi
    // it is 2550 by 3300 with an em of 41.67.
    page.widthPixels = static_cast<int>(kLetterWidthInches * scale);
    page.heightPixels = static_cast<int>(kLetterHeightInches * scale);
    page.emPixels = kFontPoints * scale / kPointsPerInch;
    // Has to name the same family as kFamily, which is UTF-16 while fontconfig takes UTF-8;
    // otherwise indices and positions would come from different fonts.
    page.fontFile = regularFaceFile("DejaVu Sans");
    page.lines = bodyText();

    // Laid out as the library's text drawing does: positions from the font
    // program for the top of the line (origin moved up by the ascent), then
    // moved back down to the baseline.
    Drawing::ResourceManagerImpl manager;
    const Core::SmartPtr<Drawing::FontProgram> program =
        manager.getFont(Core::SmartPtr<Drawing::Font>(new Drawing::Font(kFamily, page.emPixels)));
    const Drawing::FontMetrics metrics = program->getMetrics();
    const auto ascent = static_cast<float>(static_cast<double>(page.emPixels) * metrics.ascender /
                                           metrics.unitsPerEm);
    const FtFace ft(page.fontFile);
    const float lineHeight = page.emPixels * 1.2f;
    for (int i = 0; i < kLines; ++i) {
        const float x = kMarginInches * scale;
        const float y = kMarginInches * scale + ascent + static_cast<float>(i) * lineHeight;
        page.lineX.push_back(x);
        page.lineY.push_back(y);
        const std::u16string& line = page.lines[static_cast<std::size_t>(i)];
        Core::Vector<Drawing::PointF> positions;
        program->computeGlyphsPositions(Core::String(line.c_str()), Drawing::PointF(x, y - ascent),
                                        page.emPixels, positions, 0.0f);
        // Adds one glyph for each character, spaces included, and so keeps glyphs in step with
        // lines; CairoTextBaseline counts on this when it splits them again. The positions may be
        // fractional here.
        for (int k = 0; k < static_cast<int>(line.size()); ++k) {
            page.glyphs.push_back({FT_Get_Char_Index(ft.face, line[static_cast<std::size_t>(k)]),
                                   static_cast<double>(positions[k].x),
                                   static_cast<double>(positions[k].y + ascent)});
        }
    }
    return page;
}

} // namespace

// The lock is held while a page is built, so concurrent callers wait and get the same page. The
// reference stays valid when other resolutions are added, since each page has its own allocation.
// If makePage() throws, the entry stays null and the next call tries again.
const TextPage& textPage(int dpi) {
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<TextPage>> pages;
    const std::lock_guard<std::mutex> lock(mutex);
    auto& page = pages[dpi];
    if (page == nullptr) {
        page = std::make_unique<TextPage>(makePage(dpi));
    }
    return *page;
}

} // namespace TextBench
