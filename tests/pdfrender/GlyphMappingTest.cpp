// Glyphs are the ones the PDF's own code-to-glyph mapping selects, whatever
// Unicode text the document gives them: each case is a small page in an
// embedded program of an installed font (or a collection's font the system
// serves), compared glyph by glyph with Poppler's cairo output. Skipped
// without pdftocairo or the fonts.
#include "CairoReference.h"
#include "RenderFixture.h"

#include "PdfWriter.h"

#include "poppler_private_export.h"

#include "fofi/FoFiTrueType.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace PdfRenderTests {
namespace {

const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kNimbusOpenType = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";
const std::string kNimbusType1 = "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1";

// Every glyph of a case is shown in a cell of its own, kCell points wide.
constexpr int kCell = 40;
constexpr int kSize = 30;
// Glyph advances in thousandths of an em that make the cells.
const std::string kAdvance = std::to_string(kCell * 1000 / kSize);

std::string hex2(unsigned int v) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", v & 0xFFFFu);
    return text;
}

// The glyph index of a Unicode character in a TrueType or OpenType file.
unsigned int glyphOf(const std::string& bytes, unsigned int unicode) {
    const std::unique_ptr<FoFiTrueType> font = FoFiTrueType::make(
        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    if (!font) {
        return 0;
    }
    const int cmap = font->findCmap(3, 1);
    return cmap < 0 ? 0 : static_cast<unsigned int>(font->mapCodeToGID(cmap, unicode));
}

// The CFF program inside an OpenType file.
std::string cffOf(const std::string& bytes) {
    const std::unique_ptr<FoFiTrueType> font = FoFiTrueType::make(
        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    char* start = nullptr;
    int length = 0;
    if (!font || !font->getCFFBlock(&start, &length)) {
        return {};
    }
    return std::string(start, static_cast<std::size_t>(length));
}

// A TrueType file whose character tables all claim to be Macintosh Roman
// (platform 1, encoding 0): a font that only a symbolic font's rules reach.
std::string withMacRomanTables(std::string bytes) {
    auto u16 = [&](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[at]) << 8 |
                                     static_cast<unsigned char>(bytes[at + 1]));
    };
    auto u32 = [&](std::size_t at) { return u16(at) << 16 | u16(at + 2); };
    const unsigned tables = u16(4);
    for (unsigned i = 0; i < tables; ++i) {
        const std::size_t record = 12 + 16 * i;
        if (bytes.compare(record, 4, "cmap") != 0) {
            continue;
        }
        const std::size_t cmap = u32(record + 8);
        const unsigned subtables = u16(cmap + 2);
        for (unsigned k = 0; k < subtables; ++k) {
            const std::size_t entry = cmap + 4 + 8 * k;
            bytes[entry] = 0;
            bytes[entry + 1] = 1;
            bytes[entry + 2] = 0;
            bytes[entry + 3] = 0;
        }
    }
    return bytes;
}

// A one-line page showing `shown` (a PDF string) in the font that `font`
// writes (it returns the font's object number); `cells` cells wide.
std::string onePage(const std::function<int(Samples::PdfWriter&)>& font, const std::string& shown,
                    int cells) {
    Samples::PdfWriter w;
    const int fontId = font(w);
    const int contents =
        w.stream("", "0 g BT /F1 " + std::to_string(kSize) + " Tf 0 10 Td " + shown + " Tj ET");
    const int pages = w.reserve();
    const int page = w.object("<< /Type /Page /Parent " + std::to_string(pages) +
                              " 0 R /MediaBox [0 0 " + std::to_string(cells * kCell) +
                              " 40] /Resources << /Font << /F1 " + std::to_string(fontId) +
                              " 0 R >> >> /Contents " + std::to_string(contents) + " 0 R >>");
    w.object("<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>", pages);
    return w.finish(w.object("<< /Type /Catalog /Pages " + std::to_string(pages) + " 0 R >>"));
}

std::string descriptor(Samples::PdfWriter& w, const std::string& name, int flags,
                       const std::string& fileKey, int fileId) {
    return std::to_string(w.object(
        "<< /Type /FontDescriptor /FontName /" + name + " /Flags " + std::to_string(flags) +
        " /FontBBox [-1000 -400 2000 1200] /ItalicAngle 0 /Ascent 900 /Descent -250 /CapHeight "
        "700 /StemV 80 /" +
        fileKey + " " + std::to_string(fileId) + " 0 R >>"));
}

// A Type 0 font with Identity-H over a CID font of the given subtype.
int cidFont(Samples::PdfWriter& w, const std::string& subtype, const std::string& fileKey,
            int fileId, const std::string& cidToGid) {
    const std::string fd = descriptor(w, "Embedded", 4, fileKey, fileId);
    const int descendant =
        w.object("<< /Type /Font /Subtype /" + subtype +
                 " /BaseFont /Embedded /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) "
                 "/Supplement 0 >> /FontDescriptor " +
                 fd + " 0 R /DW " + kAdvance +
                 (cidToGid.empty() ? "" : " /CIDToGIDMap " + cidToGid) + " >>");
    return w.object("<< /Type /Font /Subtype /Type0 /BaseFont /Embedded /Encoding /Identity-H "
                    "/DescendantFonts [" +
                    std::to_string(descendant) + " 0 R] >>");
}

// A simple font of `cells` codes from `first`, all one cell wide.
int simpleFont(Samples::PdfWriter& w, const std::string& subtype, const std::string& fileKey,
               int fileId, int flags, int first, int last, const std::string& extra) {
    std::string widths;
    for (int c = first; c <= last; ++c) {
        widths += kAdvance + " ";
    }
    const std::string fd = descriptor(w, "Embedded", flags, fileKey, fileId);
    return w.object("<< /Type /Font /Subtype /" + subtype + " /BaseFont /Embedded /FirstChar " +
                    std::to_string(first) + " /LastChar " + std::to_string(last) + " /Widths [" +
                    widths + "] /FontDescriptor " + fd + " 0 R " + extra + " >>");
}

struct MappingCase {
    std::string name;
    std::string pdf;
    int cells;
};

std::vector<MappingCase> mappingCases() {
    const std::string dejaVu = readBytes(kDejaVu);
    const std::string nimbus = readBytes(kNimbusOpenType);
    const std::string type1 = readBytes(kNimbusType1);
    if (dejaVu.empty() || nimbus.empty() || type1.empty()) {
        return {};
    }
    std::vector<MappingCase> cases;
    {
        // Identity-H and no ToUnicode: a CID is a glyph index and has no text.
        std::string shown = "<";
        for (const unsigned u : {0x41u, 0x67u, 0xDFu, 0x20ACu, 0x416u}) {
            shown += hex2(glyphOf(dejaVu, u));
        }
        shown += ">";
        cases.push_back({"CID TrueType, Identity",
                         onePage(
                             [&](Samples::PdfWriter& w) {
                                 return cidFont(w, "CIDFontType2", "FontFile2",
                                                w.stream("", dejaVu), "/Identity");
                             },
                             shown, 5),
                         5});
    }
    {
        // A CIDToGIDMap, CID 0 among the CIDs shown.
        std::string map;
        for (const unsigned u : {0x51u, 0x26u, 0x35u, 0x436u}) {
            const unsigned g = glyphOf(dejaVu, u);
            map += static_cast<char>(g >> 8);
            map += static_cast<char>(g & 0xFF);
        }
        cases.push_back({"CID TrueType, CIDToGIDMap and CID 0",
                         onePage(
                             [&](Samples::PdfWriter& w) {
                                 const int file = w.stream("", dejaVu);
                                 const int mapId = w.stream("", map);
                                 return cidFont(w, "CIDFontType2", "FontFile2", file,
                                                std::to_string(mapId) + " 0 R");
                             },
                             "<0000000100020003>", 4),
                         4});
    }
    {
        // A bare CFF program under a CID font: CIDs are its glyph indices.
        std::string shown = "<";
        for (const unsigned u : {0x41u, 0x67u, 0xFB01u, 0x2013u, 0x2014u}) {
            shown += hex2(glyphOf(nimbus, u));
        }
        shown += ">";
        const std::string cff = cffOf(nimbus);
        cases.push_back({"CID CFF, Identity",
                         onePage(
                             [&](Samples::PdfWriter& w) {
                                 return cidFont(w, "CIDFontType0", "FontFile3",
                                                w.stream("/Subtype /CIDFontType0C", cff), "");
                             },
                             shown, 5),
                         5});
    }
    // Glyph names through a Differences encoding: ligatures, dashes and a
    // glyph at code 0, their text as pdfTeX writes it (a ligature is the
    // letters it joins) or missing.
    const std::string differences = "/Encoding << /Type /Encoding /Differences [0 /Q 1 /fi /fl "
                                    "/endash /emdash /quoteright /minus] >>";
    for (const bool toUnicode : {true, false}) {
        cases.push_back(
            {toUnicode ? "Type 1, Differences, ligature text" : "Type 1, Differences, no text",
             onePage(
                 [&](Samples::PdfWriter& w) {
                     const int file = w.stream("/Length1 " + std::to_string(type1.size()) +
                                                   " /Length2 0 /Length3 0",
                                               type1);
                     std::string extra = differences;
                     if (toUnicode) {
                         const int cmap = w.stream(
                             "", "/CIDInit /ProcSet findresource begin 12 dict begin begincmap "
                                 "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement "
                                 "0 >> def /CMapName /Test def /CMapType 2 def 1 "
                                 "begincodespacerange <00> <FF> endcodespacerange 6 beginbfchar "
                                 "<01> <00660069> <02> <0066006C> <03> <2013> <04> <2014> <05> "
                                 "<2019> <06> <2212> endbfchar endcmap CMapName currentdict "
                                 "/CMap defineresource pop end end");
                         extra += " /ToUnicode " + std::to_string(cmap) + " 0 R";
                     }
                     return simpleFont(w, "Type1", "FontFile", file, 32, 0, 6, extra);
                 },
                 "<00010203040506>", 7),
             7});
    }
    {
        // A symbolic TrueType font without encoding whose only tables are
        // Macintosh ones: codes go through the (1,0) table as they are.
        const std::string mac = withMacRomanTables(dejaVu);
        cases.push_back({"symbolic TrueType",
                         onePage(
                             [&](Samples::PdfWriter& w) {
                                 return simpleFont(w, "TrueType", "FontFile2", w.stream("", mac), 4,
                                                   0x41, 0xFC, "");
                             },
                             "<41E9F1D8FC>", 5),
                         5});
    }
    {
        // A Japanese CID font the document does not embed: the collection's
        // CIDs (あ, 日, 本, 語) through the system's Japanese font, the one
        // Poppler finds for the collection's language.
        cases.push_back(
            {"CID font not embedded, Adobe-Japan1",
             onePage(
                 [&](Samples::PdfWriter& w) {
                     const int fd = w.object(
                         "<< /Type /FontDescriptor /FontName /Ryumin-Light /Flags 6 /FontBBox "
                         "[-170 -331 1024 903] /ItalicAngle 0 /Ascent 723 /Descent -241 "
                         "/CapHeight 709 /StemV 69 >>");
                     const int descendant = w.object(
                         "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /Ryumin-Light "
                         "/CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) /Supplement 2 "
                         ">> /FontDescriptor " +
                         std::to_string(fd) + " 0 R /DW " + kAdvance + " >>");
                     return w.object("<< /Type /Font /Subtype /Type0 /BaseFont "
                                     "/Ryumin-Light-Identity-H /Encoding /Identity-H "
                                     "/DescendantFonts [" +
                                     std::to_string(descendant) + " 0 R] >>");
                 },
                 "<" + hex2(843) + hex2(3284) + hex2(3722) + hex2(1952) + ">", 4),
             4});
    }
    return cases;
}

TEST(GlyphMapping, GlyphsAreTheOnesTheDocumentsCodesSelect) {
    if (pdftocairo().empty()) {
        GTEST_SKIP() << "pdftocairo (poppler-utils) is not installed";
    }
    const std::vector<MappingCase> cases = mappingCases();
    if (cases.empty()) {
        GTEST_SKIP() << "the DejaVu and URW fonts are not installed";
    }
    const std::string folder = scratchFolder("glyph-mapping");
    int index = 0;
    for (const MappingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string pdf = folder + "/case" + std::to_string(index) + ".pdf";
        writeBytes(pdf, c.pdf);
        Raster ours;
        Raster theirs;
        if (!renderBoth(pdf, 1, 72, folder, "case" + std::to_string(index++), ours, theirs)) {
            continue;
        }
        // Cell by cell the ink must be the reference's: a missing glyph, a
        // .notdef box, or two letters for a ligature all change it by far more.
        for (int cell = 0; cell < c.cells; ++cell) {
            const double mine = inkIn(ours, cell * kCell, 0, (cell + 1) * kCell, 40);
            const double reference = inkIn(theirs, cell * kCell, 0, (cell + 1) * kCell, 40);
            EXPECT_GT(reference, 255.0 * 8) << "cell " << cell << ": the reference shows no glyph";
            EXPECT_NEAR(mine, reference, 0.08 * reference) << "cell " << cell;
        }
        EXPECT_GE(psnr(ours, theirs), 25.0);
    }
}

} // namespace
} // namespace PdfRenderTests
