// Parts of the replay on their own: the clip stack, the nonzero rewriting,
// option parsing and output names.
#include "ClipStack.h"
#include "NonZeroFill.h"
#include "OutputNaming.h"
#include "RenderOptions.h"
#include "StandardFonts.h"

#include "Drawing/PathCommand.h"

#include "GfxState.h"

#include <gtest/gtest.h>

#include <vector>

namespace PdfRender {
namespace {

// Even-odd containment of a point in a path of lines (curves taken by their
// end points), counted independently of the code under test.
bool insideEvenOdd(const Drawing::Path& path, double x, double y) {
    bool inside = false;
    double startX = 0, startY = 0, px = 0, py = 0;
    // Casts a ray from the point towards growing x and flips the result at each edge it crosses,
    // so an odd number of crossings means inside.
    auto edge = [&](double ax, double ay, double bx, double by) {
        // The half-open comparison counts a vertex shared by two edges once when the outline
        // passes through it. It also skips horizontal edges, so the division below never has a
        // zero divisor.
        if ((ay > y) != (by > y)) {
            // For the star edge (50, 0) to (79, 90) and y = 50 this gives 50 + 50 * 29 / 90, about
            // 66.1, which lies to the right of x = 50 and flips the result.
            const double cx = ax + (y - ay) * (bx - ax) / (by - ay);
            if (cx > x) {
                inside = !inside;
            }
        }
    };
    for (int i = 0; i < path.getCommandCount(); ++i) {
        const Drawing::PathCommand& c = path.getCommandAt(i);
        switch (c.kind) {
        case Drawing::PathCommand::MoveTo:
            // A fill closes open subpaths implicitly, so the previous one gets its closing edge
            // before the start moves. For the first MoveTo, or straight after a Close, this edge
            // has no length and counts nothing.
            edge(px, py, startX, startY);
            startX = px = c.x;
            startY = py = c.y;
            break;
        case Drawing::PathCommand::Close:
            edge(px, py, startX, startY);
            px = startX;
            py = startY;
            break;
        default:
            // A curve counts as its chord, so a point between the chord and the curve would be
            // misjudged; test points must stay clear of such areas.
            edge(px, py, c.x, c.y);
            px = c.x;
            py = c.y;
            break;
        }
    }
    // Closes a last subpath that ended without Close; after a Close the edge has no length.
    edge(px, py, startX, startY);
    return inside;
}

// Appends one closed subpath, so repeated calls on the same path build compound outlines. The
// order of the points sets the orientation, and the list must not be empty.
void addPolygon(GfxPath& path, const std::vector<std::pair<double, double>>& points) {
    path.moveTo(points[0].first, points[0].second);
    for (std::size_t i = 1; i < points.size(); ++i) {
        path.lineTo(points[i].first, points[i].second);
    }
    path.close();
}

TEST(NonZeroFill, SelfCrossingStarIsRewrittenSoItsCentreIsFilled) {
    GfxPath star;
    // A pentagram: its centre winds twice (nonzero: inside, even-odd: outside).
    addPolygon(star, {{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}});
    // Left as it is, the star would fail the centre check below: the ray from (50, 50) crosses
    // edges at about x = 66 and x = 77, and two crossings mean outside under even-odd.
    const NonZeroOutline outline = nonZeroOutline(&star, Affine(), Affine());
    ASSERT_TRUE(outline.rewritten);
    // Stops the test here, because the checks below dereference the path.
    ASSERT_FALSE(outline.path.isNull());
    EXPECT_TRUE(insideEvenOdd(*outline.path, 50, 50)) << "centre";
    EXPECT_TRUE(insideEvenOdd(*outline.path, 50, 10)) << "top point";
    EXPECT_FALSE(insideEvenOdd(*outline.path, 5, 5)) << "outside";
}

TEST(NonZeroFill, NestedSquaresOfOneOrientationFillTheInnerOne) {
    GfxPath nested;
    addPolygon(nested, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    addPolygon(nested, {{25, 25}, {75, 25}, {75, 75}, {25, 75}});
    // Unrewritten, the ray from (50, 50) would cross x = 75 and x = 100 and report a hole. The
    // scale in the second argument does not show in the result: the points checked below are in
    // the coordinates of the squares themselves.
    const NonZeroOutline outline = nonZeroOutline(&nested, Affine::scale(2, 2), Affine());
    ASSERT_TRUE(outline.rewritten);
    EXPECT_TRUE(insideEvenOdd(*outline.path, 50, 50));
    EXPECT_TRUE(insideEvenOdd(*outline.path, 10, 10));
}

TEST(NonZeroFill, PathsThatMeanTheSameUnderBothRulesAreKept) {
    GfxPath convex;
    addPolygon(convex, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_FALSE(nonZeroOutline(&convex, Affine(), Affine()).rewritten);

    GfxPath holed; // a hole of the opposite orientation: the same under both rules
    addPolygon(holed, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    addPolygon(holed, {{25, 25}, {25, 75}, {75, 75}, {75, 25}});
    // The inner square runs the other way, so the windings cancel to 1 - 1 = 0 inside it, and
    // even-odd counts two crossings there. The path is read below although nothing was rewritten,
    // so an outline that is kept must still be handed back.
    const NonZeroOutline outline = nonZeroOutline(&holed, Affine(), Affine());
    EXPECT_FALSE(outline.rewritten);
    EXPECT_FALSE(insideEvenOdd(*outline.path, 50, 50));

    GfxPath apart; // two squares side by side
    addPolygon(apart, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    addPolygon(apart, {{20, 0}, {30, 0}, {30, 10}, {20, 10}});
    EXPECT_FALSE(nonZeroOutline(&apart, Affine(), Affine()).rewritten);
}

TEST(NonZeroFill, OutputIsMappedIntoTheRequestedSpace) {
    GfxPath star;
    addPolygon(star, {{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}});
    // Only the third argument places the output: the centre (50, 50) is expected at (1050, 50),
    // without the factor 3 of the second argument.
    const NonZeroOutline outline =
        nonZeroOutline(&star, Affine::scale(3, 3), Affine::translate(1000, 0));
    ASSERT_TRUE(outline.rewritten);
    EXPECT_TRUE(insideEvenOdd(*outline.path, 1050, 50));
    EXPECT_FALSE(insideEvenOdd(*outline.path, 50, 50));
}

TEST(ClipStack, RectanglesMergeAndThePageRectangleIsDropped) {
    ClipStack clip;
    clip.reset(100, 100);
    EXPECT_EQ(clip.paths().size(), 0);
    clip.addBox(Box{-5, -5, 200, 200});
    EXPECT_EQ(clip.paths().size(), 0) << "a box holding the page clips nothing";
    clip.addBox(Box{10, 10, 60, 60});
    // Box takes two corners, not a corner and a size: x runs from max(10, 30) to min(60, 90) and y
    // from max(10, 0) to min(60, 50), which gives the 30 x 40 rectangle at (30, 10) checked below.
    clip.addBox(Box{30, 0, 90, 50});
    ASSERT_EQ(clip.paths().size(), 1) << "two boxes become their intersection";
    const Drawing::RectF r = clip.paths()[0]->getBoundingBox();
    EXPECT_FLOAT_EQ(r.x, 30);
    EXPECT_FLOAT_EQ(r.y, 10);
    EXPECT_FLOAT_EQ(r.width, 30);
    EXPECT_FLOAT_EQ(r.height, 40);
    EXPECT_FALSE(clip.isEmpty());
}

TEST(ClipStack, RestoreBringsBackTheSavedClipAndItsVersion) {
    ClipStack clip;
    clip.reset(100, 100);
    clip.addPath(Drawing::PathCommand::rectangle(0, 0, 50, 50, 10, 10));
    // Taken before save(), so the checks can tell that restore() brings back the old number rather
    // than issuing a new one for the same clip.
    const std::uint64_t before = clip.version();
    clip.save();
    clip.addBox(Box{60, 60, 80, 80});
    clip.addBox(Box{0, 0, 10, 10});
    EXPECT_TRUE(clip.isEmpty()) << "disjoint boxes leave nothing";
    EXPECT_NE(clip.version(), before);
    clip.restore();
    EXPECT_FALSE(clip.isEmpty());
    EXPECT_EQ(clip.version(), before);
    EXPECT_EQ(clip.paths().size(), 1);
    clip.restore(); // one restore too many keeps the clip
    EXPECT_EQ(clip.paths().size(), 1);
}

TEST(ClipStack, AnOutlineWithoutInteriorEmptiesTheClip) {
    ClipStack clip;
    clip.reset(100, 100);
    // A null outline stands for an empty area, not for a missing clip, so nothing may be painted
    // afterwards.
    clip.addPath(nullptr);
    EXPECT_TRUE(clip.isEmpty());
}

std::optional<RenderOptions> parse(std::vector<const char*> args, std::string& error) {
    // Puts a program name in front, where argv[0] belongs, so the tests list just the arguments.
    // The vector is a copy, which leaves the caller's list unchanged.
    args.insert(args.begin(), "plenzo-pdfrender");
    return parseOptions(static_cast<int>(args.size()), args.data(), error);
}

TEST(RenderOptions, ValuesOfTheOptions) {
    std::string error;
    const std::optional<RenderOptions> o = parse({"-jpeg",
                                                  "-jpegopt",
                                                  "quality=70",
                                                  "-rx",
                                                  "300",
                                                  "-ry",
                                                  "150",
                                                  "-zoom",
                                                  "50",
                                                  "-f",
                                                  "2",
                                                  "-l",
                                                  "5",
                                                  "-transp",
                                                  "-antialias",
                                                  "none",
                                                  "--tiffcompression",
                                                  "rle",
                                                  "in.pdf",
                                                  "out"},
                                                 error);
    // The message is printed if parsing fails, and the test ends before the empty optional is
    // dereferenced.
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->kind, OutputKind::Jpeg);
    EXPECT_EQ(o->jpegQuality, 70);
    EXPECT_DOUBLE_EQ(o->resolutionX, 300);
    EXPECT_DOUBLE_EQ(o->resolutionY, 150);
    EXPECT_DOUBLE_EQ(o->zoom, 50);
    EXPECT_EQ(o->firstPage, 2);
    EXPECT_EQ(o->lastPage, 5);
    EXPECT_TRUE(o->transparent);
    EXPECT_EQ(o->antialias, Tools::AntiAliasing::Off);
    EXPECT_EQ(o->tiffCompression, Tools::TiffCompression::Rle);
    EXPECT_EQ(o->input, "in.pdf");
    EXPECT_EQ(o->outputRoot, "out");
}

TEST(RenderOptions, RefusedCommandLines) {
    // Covers missing input, a missing value, values that are out of range or unknown, options that
    // exclude each other, and one file name too many.
    const std::vector<std::vector<const char*>> refused = {
        {},
        {"-r"},
        {"-r", "0", "a.pdf"},
        {"-jpegopt", "quality=101", "a.pdf"},
        {"-tiffcompression", "zip", "a.pdf"},
        {"-scale-to", "0", "a.pdf"},
        {"-multipage", "-jpeg", "a.pdf"},
        {"a.pdf", "-"},
        {"a.pdf", "b", "c"},
    };
    for (const auto& args : refused) {
        // Declared inside the loop, so a message left by one command line cannot satisfy the check
        // for the next.
        std::string error;
        EXPECT_FALSE(parse(args, error)) << (args.empty() ? "(none)" : args[0]);
        EXPECT_FALSE(error.empty());
    }
}

TEST(OutputNaming, NamesFollowPdftocairo) {
    // One options object is changed step by step, so each expectation depends on the assignments
    // above it; singleFile, for instance, stays set to the end.
    RenderOptions o;
    o.input = "/docs/Report.PDF";
    // The number is padded to the digits of the last argument: 12 gives 03, 9 gives 3 and 100
    // gives 007. Without an output root the name comes from the input, minus its folder and its
    // extension in either case.
    EXPECT_EQ(pageFileName(o, 3, 12), "Report-03.png");
    EXPECT_EQ(pageFileName(o, 3, 9), "Report-3.png");
    o.kind = OutputKind::Jpeg;
    o.outputRoot = "out/page";
    EXPECT_EQ(pageFileName(o, 7, 100), "out/page-007.jpg");
    o.singleFile = true;
    EXPECT_EQ(pageFileName(o, 7, 100), "out/page.jpg");
    // A root with a %d pattern is the complete name: the page number goes in even though
    // singleFile is set, and no extension is added, as p12 below shows.
    o.outputRoot = "scan_%04d.jpeg";
    EXPECT_EQ(pageFileName(o, 7, 100), "scan_0007.jpeg");
    o.outputRoot = "p%d";
    EXPECT_EQ(pageFileName(o, 12, 100), "p12");
    o.outputRoot = "-";
    EXPECT_EQ(pageFileName(o, 1, 1), "-");
    o.outputRoot = "book";
    // The document name ends in .tif although kind is still Jpeg here.
    EXPECT_EQ(documentFileName(o), "book.tif");
}

} // namespace
} // namespace PdfRender

TEST(StandardFonts, NamesOfFontsNotEmbeddedFindTheirInstalledFamilies) {
    struct Case {
        const char* pdfName;
        const char* family;
    };
    // The names cover a subset prefix (ABCDEF+), styles after a hyphen or a comma, and PS and MT
    // suffixes. An unrecognised name such as Garamond-Light comes back whole, with its hyphenated
    // part kept.
    const Case cases[] = {
        {"Times-Roman", "Times"},
        {"Times-BoldItalic", "Times"},
        {"ABCDEF+TimesNewRomanPS-BoldMT", "Times New Roman"},
        {"Helvetica", "Helvetica"},
        {"Helvetica-BoldOblique", "Helvetica"},
        {"Arial,Bold", "Arial"},
        {"Courier-Oblique", "Courier"},
        {"CourierNewPSMT", "Courier New"},
        {"ZapfDingbats", "ZapfDingbats"},
        {"Garamond-Light", "Garamond-Light"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PdfRender::standardFamilyFor(c.pdfName), c.family) << c.pdfName;
    }
}
