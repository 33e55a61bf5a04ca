/*
 * Copies rendered bitmaps into plain pixel arrays and measures their non-white part, and asks
 * fontconfig and FreeType directly what the installed fonts contain. A font found here is kept
 * only as a path and a face index: each glyph query opens the face anew and closes it on return,
 * on one FreeType library that lives for the whole process. The pixel half and the font half share
 * no state.
 */
#include "TextTestSupport.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <map>
#include <memory>

namespace PlatformTests {

// Asks for 32-bit ARGB whatever format the bitmap has, so one loop reads them all. If the lock
// fails the test is marked failed but goes on; argb then has its full size, filled with zeros, so
// at() stays in range.
Pixels::Pixels(Bitmap& bitmap) {
    width = static_cast<int>(bitmap.GetWidth());
    height = static_cast<int>(bitmap.GetHeight());
    argb.resize(static_cast<std::size_t>(width * height));
    BitmapData data{};
    const Rect all(0, 0, width, height);
    if (GdipBitmapLockBits(bitmap.GetNativeBitmap(), &all, ImageLockModeRead, PixelFormat32bppARGB,
                           &data) != Ok) {
        ADD_FAILURE() << "LockBits failed";
        return;
    }
    for (int y = 0; y < height; ++y) {
        // Stride is the distance between rows in bytes, which may include padding or be negative,
        // so rows are found through it and not through 4 * width.
        const auto* row = static_cast<const BYTE*>(data.Scan0) + y * data.Stride;
        for (int x = 0; x < width; ++x) {
            const BYTE* px = row + 4 * x;
            // Each pixel lies in memory as blue, green, red, alpha: the bytes 10 20 30 FF become
            // 0xFF302010.
            argb[static_cast<std::size_t>(y * width + x)] = static_cast<ARGB>(px[3]) << 24 |
                                                            static_cast<ARGB>(px[2]) << 16 |
                                                            static_cast<ARGB>(px[1]) << 8 | px[0];
        }
    }
    GdipBitmapUnlockBits(bitmap.GetNativeBitmap(), &data);
}

// Looks at columns x0 to x1, both included; a negative x1 means the last column. at() does not
// check its arguments, so x0 must not be negative and x1 must be below the width.
InkBox inkBox(const Pixels& p, int x0, int x1) {
    if (x1 < 0) {
        x1 = p.width - 1;
    }
    // Starts inside out, so the first ink pixel sets all four sides. Without ink a bitmap 10 wide
    // keeps left 10 and right -1, which empty() reports.
    InkBox box{p.width, p.height, -1, -1};
    for (int y = 0; y < p.height; ++y) {
        for (int x = x0; x <= x1; ++x) {
            if (p.at(x, y) != kWhite) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return box;
}

int inkCount(const Pixels& p) {
    int n = 0;
    for (ARGB c : p.argb) {
        n += c != kWhite ? 1 : 0;
    }
    return n;
}

namespace {

struct FtLibrary {
    FtLibrary() { FT_Init_FreeType(&library); }
    ~FtLibrary() { FT_Done_FreeType(library); }
    FtLibrary(const FtLibrary&) = delete;
    FtLibrary& operator=(const FtLibrary&) = delete;
    FT_Library library = nullptr;
};

// Test code is single-threaded around these calls.
FT_Library ftLibrary() {
    // Built on the first call and released at program exit, after the short-lived faces opened on
    // it are closed.
    static FtLibrary lib;
    return lib.library;
}

// Holds one open face for the length of a scope. face stays null when the file cannot be opened,
// which the callers test; copying is barred because two handles would close the same face twice.
struct FaceHandle {
    explicit FaceHandle(const FontFile& file) {
        FT_New_Face(ftLibrary(), file.path.c_str(), file.index, &face);
    }
    ~FaceHandle() {
        if (face != nullptr) {
            FT_Done_Face(face);
        }
    }
    FaceHandle(const FaceHandle&) = delete;
    FaceHandle& operator=(const FaceHandle&) = delete;
    FT_Face face = nullptr;
};

} // namespace

// Fontconfig matching returns the nearest font even when the family is not installed, so the match
// counts only if its first family name equals the requested one, ignoring case. A request for
// Arial answered with Liberation Sans gives nullopt.
std::optional<FontFile> FontFile::find(const std::string& family) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    std::optional<FontFile> found;
    FcChar8* name = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    if (match != nullptr && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch &&
        FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0 &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        // The strings belong to match, so the path is copied into found before match is destroyed.
        found = FontFile{reinterpret_cast<const char*>(file), index};
    }
    if (match != nullptr) {
        FcPatternDestroy(match);
    }
    return found;
}

// Returns 0, the index of the missing glyph, both when the font lacks the character and when the
// file cannot be opened.
unsigned FontFile::glyphIndex(char32_t c) const {
    const FaceHandle h(*this);
    return h.face != nullptr ? FT_Get_Char_Index(h.face, c) : 0;
}

unsigned FontFile::glyphCount() const {
    const FaceHandle h(*this);
    return h.face != nullptr ? static_cast<unsigned>(h.face->num_glyphs) : 0;
}

double FontFile::advanceEm(unsigned glyph) const {
    const FaceHandle h(*this);
    FT_Fixed advance = 0;
    // FT_LOAD_NO_SCALE gives the advance in font units, so no size has to be set first. An advance
    // of 1024 in a face with 2048 units per em is 0.5.
    if (h.face == nullptr || FT_Get_Advance(h.face, glyph, FT_LOAD_NO_SCALE, &advance) != 0) {
        return 0.0;
    }
    return static_cast<double>(advance) / h.face->units_per_EM;
}

bool fontconfigHasFamily(const std::string& name) {
    // An empty pattern matches every font, and listing, unlike matching, never offers a
    // substitute.
    FcPattern* all = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, static_cast<char*>(nullptr));
    FcFontSet* fonts = FcFontList(nullptr, all, objects);
    bool found = false;
    for (int i = 0; fonts != nullptr && i < fonts->nfont && !found; ++i) {
        FcChar8* family = nullptr;
        // A face may have several family names, for instance one per language; the loop ends at
        // the first index without one.
        for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &family) == FcResultMatch;
             ++n) {
            found = found ||
                    FcStrCmpIgnoreCase(family, reinterpret_cast<const FcChar8*>(name.c_str())) == 0;
        }
    }
    if (fonts != nullptr) {
        FcFontSetDestroy(fonts);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(all);
    return found;
}

// Notes for each family name whether one of its faces has the style, then returns the first name
// in map order that has none. Faces skipped by the format or 'H' checks do not count, so a family
// whose only bold face lacks an 'H' is still reported as having no bold.
std::optional<std::string> familyWithout(MissingStyle style) {
    FcPattern* all = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_WEIGHT, FC_SLANT, FC_FONTFORMAT,
                                            FC_CHARSET, static_cast<char*>(nullptr));
    FcFontSet* fonts = FcFontList(nullptr, all, objects);
    std::map<std::string, bool> hasStyle; // family → some face has the style
    for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
        const FcPattern* font = fonts->fonts[i];
        FcChar8* format = nullptr;
        if (FcPatternGetString(font, FC_FONTFORMAT, 0, &format) != FcResultMatch ||
            (std::string(reinterpret_cast<const char*>(format)) != "TrueType" &&
             std::string(reinterpret_cast<const char*>(format)) != "CFF")) {
            continue;
        }
        FcCharSet* charset = nullptr;
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch ||
            !FcCharSetHasChar(charset, 'H')) {
            continue; // the tests draw an H
        }
        int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(font, FC_SLANT, 0, &slant);
        // Medium (100) does not count as bold, demibold (180) does.
        const bool has =
            style == MissingStyle::Bold ? weight >= FC_WEIGHT_DEMIBOLD : slant != FC_SLANT_ROMAN;
        FcChar8* family = nullptr;
        for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &family) == FcResultMatch; ++n) {
            // A name seen for the first time starts as false, and a later plain face cannot undo a
            // true.
            bool& entry = hasStyle[reinterpret_cast<const char*>(family)];
            entry = entry || has;
        }
    }
    if (fonts != nullptr) {
        FcFontSetDestroy(fonts);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(all);
    for (const auto& [family, has] : hasStyle) {
        // Both bounds matter: bytes from 0x80 up are negative where char is signed and above 0x7F
        // where it is not.
        const bool ascii =
            std::all_of(family.begin(), family.end(), [](char ch) { return ch > 0 && ch < 0x7F; });
        if (!has && ascii) {
            return family;
        }
    }
    return std::nullopt;
}

} // namespace PlatformTests
