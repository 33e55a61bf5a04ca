#pragma once
// Helpers of the text tests: pixel snapshots with ink measurements, and an
// independent look at font files through fontconfig and FreeType, so tests can
// state what the font itself says (glyph indices, advances) rather than what
// the layer produced before.

#include "PlatformTestSupport.h"

#include <optional>
#include <string>
#include <vector>

namespace PlatformTests {

// A copy of a bitmap's pixels (straight ARGB).
struct Pixels {
    explicit Pixels(Bitmap& bitmap);
    ARGB at(int x, int y) const { return argb[static_cast<std::size_t>(y * width + x)]; }
    bool operator==(const Pixels& o) const {
        return width == o.width && height == o.height && argb == o.argb;
    }

    int width = 0;
    int height = 0;
    std::vector<ARGB> argb;
};

// Inclusive bounds of the pixels that are not white; empty() when none.
struct InkBox {
    int left = 0, top = 0, right = -1, bottom = -1;
    bool empty() const { return right < left; }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};
InkBox inkBox(const Pixels& p, int x0 = 0, int x1 = -1);
int inkCount(const Pixels& p);

// A font face file as fontconfig lists it, read with FreeType.
class FontFile {
public:
    // The regular face of family (exact name), or nullopt when not installed.
    static std::optional<FontFile> find(const std::string& family);
    unsigned glyphIndex(char32_t c) const;
    unsigned glyphCount() const;
    // Design advance of glyph in ems.
    double advanceEm(unsigned glyph) const;

    std::string path;
    int index = 0;
};

// Whether fontconfig lists a face whose own family name is exactly name
// (ignoring case), without any substitution.
bool fontconfigHasFamily(const std::string& name);

// An installed sfnt family with an 'H' (by one of its own ASCII names) none of whose faces is
// bold (weight >= demibold), or none italic/oblique: the layer must
// synthesise that style. nullopt when every family has it.
enum class MissingStyle { Bold, Italic };
std::optional<std::string> familyWithout(MissingStyle style);

} // namespace PlatformTests
