#pragma once
// The text page of the benchmark: 2,000 glyphs of body text, 25 lines of 80
// ASCII characters (one glyph per character, spaces included), in DejaVu Sans
// at 10 pt on a Letter page, at a given resolution. Positions are those the
// library lays the lines out at, computed once, so the baseline shows the
// very glyphs the library shows where the library shows them.

#include <string>
#include <vector>

namespace TextBench {

constexpr int kLines = 25;
constexpr int kLineLength = 80;
constexpr const char16_t* kFamily = u"DejaVu Sans";

struct GlyphAt {
    unsigned long index; // glyph index in the font file
    double x, y;         // baseline origin in page pixels
};

struct TextPage {
    int widthPixels = 0;
    int heightPixels = 0;
    float emPixels = 0.0f; // font size in pixels per em
    std::string fontFile;  // the regular face of kFamily
    std::vector<std::u16string> lines;
    std::vector<float> lineX, lineY; // baseline start of each line, page pixels
    std::vector<GlyphAt> glyphs;     // every glyph of the page, line after line
};

// The page at dpi dots per inch. Throws std::runtime_error when the family
// is not installed.
const TextPage& textPage(int dpi);

} // namespace TextBench
