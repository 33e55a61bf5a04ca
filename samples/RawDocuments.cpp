/*
 * Builds small one-page PDF files as strings, with the page content spelled out in PDF operators.
 * Each document reserves the numbers of its catalog, page tree and page, writes the streams and
 * fonts those refer to, fills in the three reserved objects and returns what PdfWriter::finish
 * makes of them. Documents whose resources fit inline in the page go through onePage; those that
 * need forms, images or glyph procedures as numbered objects drive the writer themselves. The
 * names in a resource dictionary must match the ones its content stream uses.
 */
#include "RawDocuments.h"

#include "PdfWriter.h"

#include <cstdio>

namespace Samples {

namespace {

// A single-page document around a content stream and its resources.
std::string onePage(const std::string& mediaBox, const std::string& resources,
                    const std::string& content, const std::string& pageExtra = "") {
    PdfWriter w;
    // The page names its parent and the page tree names its kids, so at least one number has to be
    // known before its object is written. Here the catalog gets 1, the tree 2, the page 3 and the
    // contents 4.
    const int catalog = w.reserve();
    const int pages = w.reserve();
    const int page = w.reserve();
    const int contents = w.stream("", content);
    w.object("<< /Type /Page /Parent " + std::to_string(pages) + " 0 R /MediaBox [" + mediaBox +
                 "] /Resources " + resources + " /Contents " + std::to_string(contents) + " 0 R " +
                 pageExtra + ">>",
             page);
    w.object("<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>", pages);
    w.object("<< /Type /Catalog /Pages " + std::to_string(pages) + " 0 R >>", catalog);
    return w.finish(catalog);
}

// The lines run as one stream without q and Q, so their order matters: ET does not reset the text
// state, and the 2 Tc and 150 Tz set near the end still apply to the rotated last line.
std::string standardFontContent() {
    std::string c;
    c += "0.1 0.1 0.3 rg BT /F1 20 Tf 30 260 Td (Fonts that are not embedded) Tj ET\n";
    c += "0 g BT /F1 12 Tf 30 225 Td (Helvetica: The quick brown fox jumps.) Tj ET\n";
    c += "BT /F2 12 Tf 30 200 Td (Times-Roman: The quick brown fox jumps.) Tj ET\n";
    // The doubled backslashes leave \( and \) in the stream, the escapes for parentheses inside a
    // PDF string.
    c += "BT /F3 11 Tf 30 175 Td (Courier-Bold: for \\(i = 0; i < n; ++i\\)) Tj ET\n";
    c += "0.6 0 0 rg BT /F4 14 Tf 30 145 Td (ABCDEF+Arial,Bold: subset-style name) Tj ET\n";
    c += "0 0 0.6 rg BT /F5 14 Tf 30 115 Td (Helvetica-Oblique 14) Tj ET\n";
    c += "0 g BT /F1 8 Tf 30 90 Td 2 Tc (Character spacing 2) Tj ET\n";
    c += "BT /F1 10 Tf 30 70 Td 150 Tz (Horizontal scaling 150) Tj ET\n";
    // The matrix holds the cosine and sine of 30 degrees, then the origin (200, 30).
    c += "0.2 0.5 0.2 rg BT /F2 16 Tf 0.866 0.5 -0.5 0.866 200 30 Tm (Rotated Times) Tj ET\n";
    return c;
}

// F4 has a font descriptor but no font file in it, so its subset-style name does not mean an
// embedded font. F5 gives no encoding and falls back to the font's own.
const char* const kStandardFontResources =
    "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
    "/Encoding /WinAnsiEncoding >> "
    "/F2 << /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding /WinAnsiEncoding >> "
    "/F3 << /Type /Font /Subtype /Type1 /BaseFont /Courier-Bold /Encoding /WinAnsiEncoding >> "
    "/F4 << /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+Arial,Bold "
    "/Encoding /WinAnsiEncoding /FontDescriptor << /Type "
    "/FontDescriptor /FontName /ABCDEF+Arial,Bold /Flags 262176 /FontBBox [-628 -376 2000 1010] "
    "/ItalicAngle 0 /Ascent 905 /Descent -212 /CapHeight 716 /StemV 165 >> >> "
    "/F5 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Oblique >> >> >>";

// Glyph placement and glyph matrices, at 72 dpi one pixel per point: rows of
// the same glyph whose origins step by an eighth of a point along both axes
// (a font the FreeType route draws, and one that driver strings draw), then
// bars ("I") upright, turned by 30 degrees and slanted by half their height,
// and an "H" at horizontal scalings 100 and 200.
std::string glyphContent() {
    std::string c;
    const char* fonts[] = {"F1", "F2"};
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < 8; ++i) {
            char op[96];
            // For row 0 and i = 3 the origin is (140.375, 249.625): 40 points per step keep the
            // glyphs apart, and the extra 3/8 moves x up and y down.
            std::snprintf(op, sizeof op, "0 g BT /%s 20 Tf %.3f %.3f Td (H) Tj ET\n", fonts[row],
                          20.0 + i * 40 + i / 8.0, 250.0 - row * 50 - i / 8.0);
            c += op;
        }
    }
    c += "0 0 0.5 rg BT /F1 40 Tf 30 60 Td (I) Tj ET\n";
    c += "BT /F1 40 Tf 0.8660 0.5 -0.5 0.8660 100 60 Tm (I) Tj ET\n";
    c += "BT /F1 40 Tf 1 0 0.5 1 160 60 Tm (I) Tj ET\n";
    c += "0.5 0 0 rg BT /F1 30 Tf 230 60 Td (H) Tj ET\n";
    // Tz outlives ET, so this line must stay last or the glyphs after it would be stretched too.
    c += "BT /F1 30 Tf 200 Tz 280 60 Td (H) Tj ET\n";
    return c;
}

} // namespace

std::string glyphsDocument() {
    // F1 and F2 are the names in the fonts array of glyphContent, one row of glyphs for each.
    return onePage("0 0 400 300",
                   "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
                   "/Encoding /WinAnsiEncoding >> /F2 << /Type /Font /Subtype /TrueType "
                   "/BaseFont /ABCDEF+Arial,Bold /Encoding /WinAnsiEncoding /FontDescriptor << "
                   "/Type /FontDescriptor /FontName /ABCDEF+Arial,Bold /Flags 262176 /FontBBox "
                   "[-628 -376 2000 1010] /ItalicAngle 0 /Ascent 905 /Descent -212 /CapHeight 716 "
                   "/StemV 165 >> >> >> >>",
                   glyphContent());
}

std::string standardFontsDocument() {
    return onePage("0 0 300 300", kStandardFontResources, standardFontContent());
}

// The badge is drawn directly, through the tile and under a rotation, so one form object is
// reached by several matrices. The badge has to be written before the tile, whose resources
// contain its number.
std::string formsDocument() {
    PdfWriter w;
    const int catalog = w.reserve();
    const int pages = w.reserve();
    const int page = w.reserve();
    // A badge: a filled circle, a ring and a check mark; drawn many times.
    const int badge = w.stream(
        "/Type /XObject /Subtype /Form /BBox [0 0 40 40] /Resources << >>",
        "0.2 0.5 0.8 rg 20 0 m 31 0 40 9 40 20 c 40 31 31 40 20 40 c 9 40 0 31 0 20 c 0 9 9 0 "
        "20 0 c f\n1 1 1 RG 3 w 1 J 1 j 10 20 m 17 12 l 30 28 l S\n");
    // A form that uses the color it inherits, and nests the badge.
    const int tile = w.stream(
        "/Type /XObject /Subtype /Form /BBox [0 0 60 60] /Matrix [1 0 0 1 0 0] /Resources << "
        "/XObject << /B " +
            std::to_string(badge) + " 0 R >> >>",
        "0 0 60 60 re f\nq 0.5 0 0 0.5 15 15 cm /B Do Q\n");
    std::string content = "0.1 0.1 0.3 rg BT /F1 18 Tf 30 560 Td (Recurring forms) Tj ET\n";
    for (int row = 0; row < 6; ++row) {
        for (int col = 0; col < 8; ++col) {
            // Badges are 40 units wide and 48 apart, which leaves gaps of 8. Columns start at x =
            // 30 to 366 and rows at y = 470 down to 230.
            char op[96];
            std::snprintf(op, sizeof op, "q 1 0 0 1 %d %d cm /B Do Q\n", 30 + col * 48,
                          470 - row * 48);
            content += op;
        }
    }
    // The tile sets no color before its fill, so the same form comes out red, green, red, green. A
    // renderer that keeps drawn forms for reuse has to tell these apart.
    const char* colors[] = {"0.9 0.3 0.2 rg", "0.2 0.7 0.3 rg", "0.9 0.3 0.2 rg", "0.2 0.7 0.3 rg"};
    for (int i = 0; i < 4; ++i) {
        char op[128];
        // The color is set inside q and Q, so it reaches the form but not what follows. Tiles are
        // 60 wide and start at 30, 110, 190 and 270.
        std::snprintf(op, sizeof op, "q %s 1 0 0 1 %d 120 cm /T Do Q\n", colors[i], 30 + i * 80);
        content += op;
    }
    // One scaled and rotated use.
    content += "q 0.707 0.707 -0.707 0.707 420 60 cm 1.5 0 0 1.5 0 0 cm /B Do Q\n";
    const int contents = w.stream("", content);
    w.object("<< /Type /Page /Parent " + std::to_string(pages) +
                 " 0 R /MediaBox [0 0 460 600] /Resources << /XObject << /B " +
                 std::to_string(badge) + " 0 R /T " + std::to_string(tile) +
                 " 0 R >> /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> "
                 ">> >> /Contents " +
                 std::to_string(contents) + " 0 R >>",
             page);
    w.object("<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>", pages);
    w.object("<< /Type /Catalog /Pages " + std::to_string(pages) + " 0 R >>", catalog);
    return w.finish(catalog);
}

// Shows three ways to leave out parts of an image: a stencil painted in the current color, an
// image with a separate mask, and an image with a range of colors made transparent.
std::string masksDocument() {
    PdfWriter w;
    const int catalog = w.reserve();
    const int pages = w.reserve();
    const int page = w.reserve();
    // 8 x 8 stencil: a diagonal band (rows of one byte each, MSB first).
    std::string stencil;
    for (int y = 0; y < 8; ++y) {
        unsigned char bits = 0;
        for (int x = 0; x < 8; ++x) {
            // Row 0 paints x = 0 and 1, giving the byte 0x3F; row 3 paints x = 2 to 4, giving
            // 0xC7. Eight samples fill a byte, so rows need no padding.
            const bool painted = std::abs(x - y) <= 1;
            if (!painted) { // sample 1 = not painted
                bits |= static_cast<unsigned char>(0x80 >> x);
            }
        }
        stencil += static_cast<char>(bits);
    }
    const int mask = w.stream("/Type /XObject /Subtype /Image /Width 8 /Height 8 /ImageMask true "
                              "/BitsPerComponent 1",
                              stencil);
    // A 4 x 4 RGB image with an explicit mask and one with a color key.
    std::string rgb;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Red grows with x and green with y in the steps 0, 80, 160, 240, while blue forms a
            // checkerboard that is 0 where x + y is even.
            rgb += static_cast<char>(x * 80);
            rgb += static_cast<char>(y * 80);
            rgb += static_cast<char>((x + y) % 2 ? 255 : 0);
        }
    }
    // A mask may differ in size from its image, as both are stretched over the same unit square.
    // Here each image sample lies under 2 x 2 mask samples.
    const int explicitMask = w.stream(
        "/Type /XObject /Subtype /Image /Width 8 /Height 8 /ImageMask true /BitsPerComponent 1",
        stencil);
    const int masked = w.stream("/Type /XObject /Subtype /Image /Width 4 /Height 4 /ColorSpace "
                                "/DeviceRGB /BitsPerComponent 8 /Mask " +
                                    std::to_string(explicitMask) + " 0 R",
                                rgb);
    // The key lists a minimum and maximum per component: red 0, any green, blue 0. Only the
    // samples at x = 0 with y = 0 or 2 match and become transparent.
    const int keyed = w.stream("/Type /XObject /Subtype /Image /Width 4 /Height 4 /ColorSpace "
                               "/DeviceRGB /BitsPerComponent 8 /Mask [0 0 0 255 0 0]",
                               rgb);
    std::string content = "0.1 0.1 0.3 rg BT /F1 18 Tf 30 370 Td (Masks and inline images) Tj ET\n";
    // This background has to come before the images, since it is what shows through their masked
    // parts.
    content += "0.9 0.9 0.8 rg 20 20 360 330 re f\n";
    content += "q 0.8 0.1 0.1 rg 120 0 0 120 30 200 cm /M Do Q\n";
    content += "q 120 0 0 120 170 200 cm /I Do Q\n";
    content += "q 120 0 0 120 30 50 cm /K Do Q\n";
    // An inline 2 x 2 gray image.
    content += "q 100 0 0 100 190 60 cm BI /W 2 /H 2 /CS /G /BPC 8 ID ";
    // The explicit length fixes the data at 2 x 2 bytes. The first sample, 0x20, is also a space,
    // so a reader must skip just the one space after ID.
    content += std::string("\x20\xa0\xe0\x60", 4);
    content += " EI Q\n";
    const int contents = w.stream("", content);
    w.object("<< /Type /Page /Parent " + std::to_string(pages) +
                 " 0 R /MediaBox [0 0 400 400] /Resources << /XObject << /M " +
                 std::to_string(mask) + " 0 R /I " + std::to_string(masked) + " 0 R /K " +
                 std::to_string(keyed) +
                 " 0 R >> /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> "
                 ">> >> /Contents " +
                 std::to_string(contents) + " 0 R >>",
             page);
    w.object("<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>", pages);
    w.object("<< /Type /Catalog /Pages " + std::to_string(pages) + " 0 R >>", catalog);
    return w.finish(catalog);
}

// The glyphs are content streams of their own. Each starts with d1, which declares the advance and
// bounding box and leaves the color to the text that shows the glyph; the page can therefore draw
// them in three colors.
std::string type3Document() {
    PdfWriter w;
    const int catalog = w.reserve();
    const int pages = w.reserve();
    const int page = w.reserve();
    // Glyphs in a 1000-unit space: a square (a), a triangle (b), a ring (c).
    const int square = w.stream("", "600 0 0 0 500 500 d1 50 0 400 500 re f");
    const int triangle = w.stream("", "600 0 0 0 500 500 d1 50 0 m 450 0 l 250 500 l f");
    // Two circles around (250, 250), with radii 250 and 150; the even-odd fill f* leaves the inner
    // one empty.
    const int ring = w.stream(
        "", "600 0 0 0 500 500 d1 250 0 m 388 0 500 112 500 250 c 500 388 388 500 250 500 c 112 "
            "500 0 388 0 250 c 0 112 112 0 250 0 c h 250 100 m 167 100 100 167 100 250 c 100 333 "
            "167 400 250 400 c 333 400 400 333 400 250 c 400 167 333 100 250 100 c h f*");
    // Codes 97 to 99 (a, b, c) select the three procedures, and Widths is indexed by code minus
    // FirstChar. The widths repeat the 600 given to d1 and must agree with it. With the 0.001
    // matrix, a glyph at size 48 advances 0.6 * 48 = 28.8 points.
    const int font = w.object(
        "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 500 500] /FontMatrix [0.001 0 0 0.001 0 "
        "0] /CharProcs << /sq " +
        std::to_string(square) + " 0 R /tri " + std::to_string(triangle) + " 0 R /ring " +
        std::to_string(ring) +
        " 0 R >> /Encoding << /Type /Encoding /Differences [97 /sq /tri /ring] >> /FirstChar 97 "
        "/LastChar 99 /Widths [600 600 600] /Resources << >> >>");
    std::string content = "0.1 0.1 0.3 rg BT /F1 18 Tf 30 260 Td (Type 3 glyphs) Tj ET\n";
    content += "0.7 0.2 0.2 rg BT /T3 48 Tf 30 170 Td (abcabc) Tj ET\n";
    content += "0.2 0.4 0.8 rg BT /T3 24 Tf 30 110 Td (cbacba) Tj ET\n";
    // Turned by about 20 degrees: 0.94 and 0.34 are its cosine and sine.
    content += "0.2 0.6 0.3 rg BT /T3 32 Tf 0.94 0.34 -0.34 0.94 60 30 Tm (aabbcc) Tj ET\n";
    const int contents = w.stream("", content);
    w.object("<< /Type /Page /Parent " + std::to_string(pages) +
                 " 0 R /MediaBox [0 0 400 300] /Resources << /Font << /T3 " + std::to_string(font) +
                 " 0 R /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> "
                 "/Contents " +
                 std::to_string(contents) + " 0 R >>",
             page);
    w.object("<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>", pages);
    w.object("<< /Type /Catalog /Pages " + std::to_string(pages) + " 0 R >>", catalog);
    return w.finish(catalog);
}

// Rotate turns the page clockwise for display, so the 500 x 400 media box shows as 400 wide and
// 500 high. The content keeps using unrotated coordinates.
std::string rotatedDocument() {
    std::string content = "0.1 0.1 0.3 rg BT /F1 18 Tf 30 360 Td (A page rotated by 90) Tj ET\n";
    content += "0.8 0.3 0.1 rg 30 30 200 150 re f\n";
    // The dash phase of 4 starts the line inside the first dash, which is 14 long instead of 18.
    content += "0 0 0.7 RG 6 w [18 8] 4 d 260 40 m 460 40 l 460 180 l S\n";
    // W n makes the triangle the clip without painting it. The larger rectangle then fills only
    // the triangle, and Q lifts the clip again.
    content += "q 300 200 m 460 200 l 380 340 l h W n 0.2 0.6 0.3 rg 250 190 260 170 re f Q\n";
    return onePage("0 0 500 400",
                   "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>",
                   content, "/Rotate 90 ");
}

} // namespace Samples
