#pragma once

#include <memory>
#include <string>
#include <vector>

namespace FontsTests {

// What a font file itself says, read straight from the file with FreeType
// (not through the font library), in design units: the expected values of
// the font library's tests.
class FontFacts {
public:
    struct Box {
        double left, bottom, right, top; // y up
    };
    struct Point {
        double x, y;
    };

    explicit FontFacts(const std::string& path);
    ~FontFacts();
    FontFacts(const FontFacts&) = delete;
    FontFacts& operator=(const FontFacts&) = delete;

    int unitsPerEm() const;
    int hheaAscender() const;
    int hheaDescender() const;
    int glyphCount() const;
    unsigned int glyph(char32_t codePoint) const;
    // Horizontal advance of a glyph index.
    double advanceOfGlyph(unsigned int glyph) const;
    double advance(char32_t codePoint) const { return advanceOfGlyph(glyph(codePoint)); }
    // Pair kerning (kern table) of two characters; 0 without one.
    double kerning(char32_t left, char32_t right) const;
    // Control box of the unscaled outline: every point, control points too.
    Box outlineBox(char32_t codePoint) const;
    // Exact box of the ink of a glyph index (curve extremes, not control points).
    Box inkBoxOfGlyph(unsigned int glyph) const;
    Box inkBox(char32_t codePoint) const { return inkBoxOfGlyph(glyph(codePoint)); }
    // The points of the unscaled outline as stored, and its contour count.
    std::vector<Point> outlinePoints(char32_t codePoint) const;
    int contourCount(char32_t codePoint) const;

private:
    struct Handles;
    std::unique_ptr<Handles> handles;
};

} // namespace FontsTests
