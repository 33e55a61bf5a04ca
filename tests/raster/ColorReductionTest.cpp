// Color reduction: the modes' result formats and palettes, the brightness
// rule, gray, NeuQuant's 256 colors with every pixel mapped to its nearest
// entry, the errors, and a seeded stress over sizes from 1 x 1 up.
#include "Core/Exception.h"
#include "Core/Messages.h"
#include "raster/FilterTestSupport.h"
#include "raster/NeuQuant.h"
#include "raster/RasterTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace FilterTests {
namespace {

using Drawing::GDIPLUS::Raster::NeuQuant;

// Checks how a bitmap is reduced to black and white, gray or a palette of 256 learned colors. The
// tests mostly go through FilterContext::reduce, whose mode number selects the result's format,
// and read back raw indices, palette and pixels; one test drives NeuQuant directly, calling learn
// before palette and nearest. For learned palettes no fixed colors are expected:
// expectNearestEntries instead requires that each pixel points to an entry as close as the palette
// offers. A seeded stress test repeats the rules over random pictures and pins the exact results
// with a checksum.
constexpr ARGB kWhite = 0xFFFFFFFFu;
constexpr ARGB kBlack = 0xFF000000u;

// A context used only for its color reduction.
SmartPtr<FilterContext> reducer() {
    return SmartPtr<FilterContext>(new FilterContext("image/png", RasterTests::newStream(),
                                                     RasterTests::crispProperties(), -1));
}

// Sum of the channel differences, alpha left out: black to white is 3 x 255 = 765. The casts to
// int matter, since the channels are unsigned and 10 - 20 would wrap to a huge number before
// std::abs could see it.
int distance(ARGB a, ARGB b) {
    return std::abs(static_cast<int>(redOf(a)) - static_cast<int>(redOf(b))) +
           std::abs(static_cast<int>(greenOf(a)) - static_cast<int>(greenOf(b))) +
           std::abs(static_cast<int>(blueOf(a)) - static_cast<int>(blueOf(b)));
}

// Every pixel's index names an entry no farther from the pixel's color than
// any other entry. colors: what the quantizer saw, row after row.
void expectNearestEntries(Gdiplus::Bitmap& reduced, const ArgbPixels& colors) {
    const std::vector<ARGB> palette = paletteOf(reduced);
    // An ASSERT in this helper leaves only the helper. The calling test is marked as failed but
    // continues with its next statement.
    ASSERT_EQ(palette.size(), 256u);
    const std::vector<std::uint8_t> indices = readRaw(reduced);
    // The raw data must hold one index byte per pixel with no row padding; otherwise indices[i]
    // below would belong to another pixel than colors[i].
    ASSERT_EQ(indices.size(), colors.size());
    for (std::size_t i = 0; i < colors.size(); ++i) {
        int best = INT_MAX;
        for (const ARGB entry : palette) {
            best = std::min(best, distance(entry, colors[i]));
        }
        // Distances are compared, not indices: several entries can be equally near, and the
        // quantizer may pick whichever of them it finds.
        ASSERT_EQ(distance(palette[indices[i]], colors[i]), best)
            << "pixel " << i << " of color " << std::hex << colors[i];
    }
}

// A test picture: a ramp of colors with a band of partly transparent pixels.
ARGB rampColor(int x, int y) {
    // Rows 4, 9, 14 and so on get alpha 90. The channels wrap at 256, for example red at x = 37 is
    // 259 % 256 = 3, so wider pictures contain sharp edges besides the smooth ramps.
    return argb(y % 5 == 4 ? 90u : 255u, static_cast<unsigned>(x * 7 % 256),
                static_cast<unsigned>(y * 11 % 256), static_cast<unsigned>((x + y) * 5 % 256));
}

TEST(ColorReduction, EachModeMakesANewBitmapOfItsFormatWithTheSourcesSizeAndResolution) {
    // Negative modes reduce to gray: -24 keeps the source's format, and -8 gives an indexed
    // picture just as 8 does. The source format makes a difference only where the result isn't
    // indexed.
    struct Case {
        int mode;
        Gdiplus::PixelFormat source;
        Gdiplus::PixelFormat result;
        std::size_t paletteEntries; // 0: not indexed
    };
    const Case cases[] = {
        {1, Gdiplus::PixelFormat24bppRGB, Gdiplus::PixelFormat1bppIndexed, 2},
        {1, Gdiplus::PixelFormat32bppARGB, Gdiplus::PixelFormat1bppIndexed, 2},
        {8, Gdiplus::PixelFormat24bppRGB, Gdiplus::PixelFormat8bppIndexed, 256},
        {8, Gdiplus::PixelFormat32bppARGB, Gdiplus::PixelFormat8bppIndexed, 256},
        {-24, Gdiplus::PixelFormat24bppRGB, Gdiplus::PixelFormat24bppRGB, 0},
        {-24, Gdiplus::PixelFormat32bppARGB, Gdiplus::PixelFormat32bppARGB, 0},
        {-8, Gdiplus::PixelFormat24bppRGB, Gdiplus::PixelFormat8bppIndexed, 256},
        {-8, Gdiplus::PixelFormat32bppARGB, Gdiplus::PixelFormat8bppIndexed, 256},
    };
    const auto context = reducer();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << c.mode << ", source format " << std::hex << c.source);
        auto source = makeBitmap(37, 23, c.source, rampColor);
        // The two resolutions differ on purpose of the check below: had the result swapped them or
        // fallen back to a default, equal values could hide it.
        ASSERT_EQ(source->SetResolution(300.0f, 150.0f), Gdiplus::Ok);
        const ArgbPixels before = readArgb(*source);

        const Core::AutoPtr<Gdiplus::Bitmap> reduced = context->reduce(source.get(), c.mode);
        ASSERT_TRUE(reduced.isUsable());
        EXPECT_NE(reduced.get(), source.get());
        EXPECT_EQ(reduced->GetPixelFormat(), c.result);
        EXPECT_EQ(reduced->GetWidth(), 37u);
        EXPECT_EQ(reduced->GetHeight(), 23u);
        EXPECT_EQ(reduced->GetHorizontalResolution(), 300.0f);
        EXPECT_EQ(reduced->GetVerticalResolution(), 150.0f);
        if (c.paletteEntries != 0) {
            EXPECT_EQ(paletteOf(*reduced).size(), c.paletteEntries);
        }
        // The reduction works on a bitmap of its own. The caller's source must keep its pixels and
        // its format, as it may be reduced again in another mode.
        EXPECT_EQ(readArgb(*source), before);
        EXPECT_EQ(source->GetPixelFormat(), c.source);
    }
}

TEST(ColorReduction, ModeTwentyFourReducesNothing) {
    const auto context = reducer();
    auto source = makeBitmap(5, 5, Gdiplus::PixelFormat24bppRGB, rampColor);
    EXPECT_TRUE(context->reduce(source.get(), 24).isEmpty());
    // Mode 24 is answered before the bitmap is looked at, so even a null source gives an empty
    // result. With mode 1 a null source raises NullPointerException, as the next test shows.
    EXPECT_TRUE(context->reduce(nullptr, 24).isEmpty());
}

TEST(ColorReduction, AnyOtherModeRaises36011CarryingTheMode) {
    const auto context = reducer();
    auto source = makeBitmap(5, 5, Gdiplus::PixelFormat24bppRGB, rampColor);
    // The list holds neighbours and sign changes of valid modes, such as 7, -1 and -16, and both
    // ends of int. INT_MIN has no positive counterpart, so code that negated the mode would
    // overflow on it.
    for (const int mode : {7, 0, 2, 4, 16, 32, -1, -16, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        const Core::Exception e =
            RasterTests::raisedBy([&] { context->reduce(source.get(), mode); });
        EXPECT_EQ(e.getMessageNumber(), Core::Messages::ColorReductionInvalid);
        ASSERT_EQ(e.getArguments().size(), 1);
        // std::get<int> throws if the argument holds another type, so this checks that the mode is
        // carried as an int and not as text. The size check before it has to be fatal, because
        // at(0) needs an element.
        EXPECT_EQ(std::get<int>(e.getArguments().at(0)), mode);
        EXPECT_EQ(e.getSourceUnit().toUtf8(), "BitmapOutputContext");
    }
    // A valid mode with no bitmap to reduce.
    bool raised = false;
    // Only NullPointerException is caught. Another exception would escape the test body and be
    // reported as a failure, and no exception leaves raised false.
    try {
        context->reduce(nullptr, 1);
    } catch (const Core::NullPointerException&) {
        raised = true;
    }
    EXPECT_TRUE(raised);
}

TEST(BlackAndWhite, PixelsOfBrightness118OrLessAreBlackWhateverTheirBlue) {
    // The fields run blue, green, red, while argb takes alpha, red, green, blue. Keep that in mind
    // when adding a row. A pixel is black up to a green and red sum of 237, since 237 / 2 = 118,
    // and white from 238, which gives 119.
    struct Case {
        unsigned blue, green, red;
        bool black; // brightness floor((green + red) / 2) <= 118
    };
    const Case cases[] = {
        {0, 120, 118, false},                                               // 119
        {255, 118, 118, true},                                              // 118
        {0, 0, 0, true},       {255, 255, 255, false}, {255, 0, 237, true}, // 118
        {0, 237, 0, true},                                                  // 118
        {0, 238, 0, false},                                                 // 119
        {255, 119, 118, true},                                              // 118.5 rounds down
        {0, 119, 119, false},  {255, 0, 0, true},
    };
    const int count = static_cast<int>(std::size(cases));
    // Two rows, the second mirrored, so that rows and bytes of 8 pixels are
    // crossed.
    auto source = makeBitmap(count, 2, Gdiplus::PixelFormat24bppRGB, [&](int x, int y) {
        // The second row shows the cases in reverse: its pixel 0 is case 9. Each case is thus
        // tested at two bit positions.
        const Case& c = cases[y == 0 ? x : count - 1 - x];
        return argb(255, c.red, c.green, c.blue);
    });
    const auto reduced = reducer()->reduce(source.get(), 1);
    ASSERT_TRUE(reduced.isUsable());
    EXPECT_EQ(paletteOf(*reduced), (std::vector<ARGB>{kWhite, kBlack}));
    const std::vector<std::uint8_t> bits = readRaw(*reduced);
    // Ten pixels need (10 + 7) / 8 = 2 bytes. The raw rows follow each other directly, without the
    // padding to four bytes that a bitmap's own rows have.
    const std::size_t rowBytes = (static_cast<std::size_t>(count) + 7) / 8;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < count; ++x) {
            const Case& c = cases[y == 0 ? x : count - 1 - x];
            SCOPED_TRACE(testing::Message()
                         << "blue " << c.blue << ", green " << c.green << ", red " << c.red);
            const std::uint8_t byte =
                bits[static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(x / 8)];
            // The leftmost pixel sits in the highest bit: x = 9 is in byte 1, shifted right by 7 -
            // 1 = 6. A set bit means black because the palette lists white first and black second.
            EXPECT_EQ((byte >> (7 - x % 8)) & 1, c.black ? 1 : 0);
            Gdiplus::Color color;
            ASSERT_EQ(reduced->GetPixel(x, y, &color), Gdiplus::Ok);
            // GetPixel looks the index up in the palette, so this fails if bits and palette were
            // swapped in only one of the two places.
            EXPECT_EQ(color.GetValue(), c.black ? kBlack : kWhite);
        }
    }
}

TEST(Gray, EveryPixelBecomesItsBrightnessInBlueGreenAndRedAndKeepsItsAlpha) {
    struct Case {
        ARGB color;
        unsigned gray;
    };
    const Case cases[] = {
        {argb(255, 20, 10, 200), 15}, // red 20, green 10, blue 200
        {argb(255, 255, 255, 0), 255},
        {argb(255, 0, 0, 255), 0},
        {argb(255, 101, 200, 7), 150}, // 150.5 rounds down
    };
    const auto context = reducer();
    for (const Gdiplus::PixelFormat format :
         {Gdiplus::PixelFormat24bppRGB, Gdiplus::PixelFormat32bppARGB}) {
        auto source = makeBitmap(static_cast<int>(std::size(cases)), 1, format,
                                 [&](int x, int) { return cases[x].color; });
        // Mode -24 leaves blue out of the brightness: red 20 and green 10 give 15 although blue is
        // 200, and pure blue becomes black.
        const auto gray = context->reduce(source.get(), -24);
        ASSERT_TRUE(gray.isUsable());
        const ArgbPixels out = readArgb(*gray);
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const unsigned g = cases[i].gray;
            EXPECT_EQ(out[i], argb(255, g, g, g)) << std::hex << cases[i].color;
        }
    }
    // Alpha is kept; the gray is the brightness of the pixel as stored, and
    // is stored as every color at that alpha is (32-bit pages keep colors
    // premultiplied).
    auto translucent = makeBitmap(4, 1, Gdiplus::PixelFormat32bppARGB, [](int x, int) {
        // The four pixels have alpha 40, 100, 160 and 220 over the same color. The lower the
        // alpha, the more a premultiplied store rounds the color, which is why the expected gray
        // starts from what was read back.
        return argb(static_cast<unsigned>(40 + 60 * x), 20, 10, 200);
    });
    const ArgbPixels stored = readArgb(*translucent);
    const ArgbPixels out = readArgb(*context->reduce(translucent.get(), -24));
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const unsigned g = (greenOf(stored[i]) + redOf(stored[i])) / 2;
        // Sending the expected gray through a 1 x 1 bitmap of the same format gives it the same
        // rounding as the result, so the two can be compared exactly.
        auto expected = makeBitmap(1, 1, Gdiplus::PixelFormat32bppARGB,
                                   [&](int, int) { return argb(alphaOf(stored[i]), g, g, g); });
        EXPECT_EQ(out[i], readArgb(*expected)[0]) << std::hex << stored[i];
    }
}

TEST(LearnedPalette, FewColorsStillGive256EntriesAndEveryPixelItsNearestEntry) {
    // White, with a red block, a blue block and a green stripe.
    auto color = [](int x, int y) {
        if (x >= 4 && x < 30 && y >= 4 && y < 20) {
            return argb(255, 220, 30, 30);
        }
        if (x >= 34 && x < 60 && y >= 24 && y < 44) {
            return argb(255, 20, 40, 200);
        }
        if (y >= 46) {
            return argb(255, 10, 160, 40);
        }
        return kWhite;
    };
    auto source = makeBitmap(64, 48, Gdiplus::PixelFormat24bppRGB, color);
    const auto reduced = reducer()->reduce(source.get(), 8);
    ASSERT_TRUE(reduced.isUsable());
    const std::vector<ARGB> palette = paletteOf(*reduced);
    ASSERT_EQ(palette.size(), 256u);
    for (const ARGB entry : palette) {
        EXPECT_EQ(alphaOf(entry), 255u);
    }
    // This check alone would also pass with a poor palette, since it only asks for the best entry
    // available. The loop after it requires that the palette itself has come close to the
    // picture's colors.
    expectNearestEntries(*reduced, readArgb(*source));
    // Each of the four colors has learned an entry of its own close to it.
    for (const ARGB c : {color(10, 10), color(40, 30), color(0, 47), kWhite}) {
        int best = INT_MAX;
        for (const ARGB entry : palette) {
            best = std::min(best, distance(entry, c));
        }
        // The limit of 12 is for the three channels together, for example 4 in each. Learning
        // moves entries toward the colors without having to hit them exactly.
        EXPECT_LE(best, 12) << std::hex << c;
    }
}

TEST(LearnedPalette, GrayModeLearnsOnlyGrays) {
    auto source = makeBitmap(50, 40, Gdiplus::PixelFormat24bppRGB, rampColor);
    const auto reduced = reducer()->reduce(source.get(), -8);
    ASSERT_TRUE(reduced.isUsable());
    for (const ARGB entry : paletteOf(*reduced)) {
        EXPECT_EQ(redOf(entry), greenOf(entry));
        EXPECT_EQ(greenOf(entry), blueOf(entry));
    }
    // In mode -8 the quantizer works on the gray picture, so the indices are judged against each
    // pixel's gray and not against its original color.
    ArgbPixels grays = readArgb(*source);
    for (ARGB& c : grays) {
        const unsigned g = (greenOf(c) + redOf(c)) / 2;
        c = argb(255, g, g, g);
    }
    expectNearestEntries(*reduced, grays);
}

TEST(LearnedPalette, SmallPicturesAreMappedToTheirNearestEntries) {
    // Below 90 bytes nothing is sampled and the network keeps its initial
    // gray ramp; below 100 samples (9000 bytes) the rate and radius drop
    // after every sample.
    struct Case {
        int width, height;
        bool ramp;
    };
    // At three bytes a pixel, 5 x 5 is 75 bytes and stays below the 90, while 1 x 30 reaches
    // exactly 90 and is sampled. 40 x 40 has 4800 bytes, under the 9000, and 60 x 60 has 10800,
    // above it.
    const Case cases[] = {{1, 1, true},    {2, 1, true},   {5, 5, true},    {1, 30, false},
                          {10, 10, false}, {17, 6, false}, {40, 40, false}, {60, 60, false}};
    const auto context = reducer();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        auto source = makeBitmap(c.width, c.height, Gdiplus::PixelFormat24bppRGB, rampColor);
        for (const int mode : {8, -8}) {
            const auto reduced = context->reduce(source.get(), mode);
            ASSERT_TRUE(reduced.isUsable());
            // readArgb returns the source's colors, which are what the quantizer saw only in mode
            // 8. For mode -8 just the ramp is checked here.
            if (mode == 8) {
                expectNearestEntries(*reduced, readArgb(*source));
            }
            if (c.ramp) {
                const std::vector<ARGB> palette = paletteOf(*reduced);
                for (unsigned i = 0; i < 256; ++i) {
                    EXPECT_EQ(palette[i], argb(255, i, i, i));
                }
            }
        }
    }
}

TEST(NeuQuantNetwork, AnUnsampledPictureKeepsTheRampAndSearchesFindTheNearestGray) {
    const std::uint8_t pixel[3] = {10, 20, 30};
    NeuQuant quantizer(pixel, sizeof pixel, NeuQuant::kFastestSampleFactor);
    quantizer.learn();
    const auto palette = quantizer.palette();
    for (unsigned i = 0; i < 256; ++i) {
        EXPECT_EQ(palette[i], argb(255, i, i, i));
    }
    // blue 10, green 20, red 30: every gray from 10 to 30 is 20 away.
    const int index = quantizer.nearest(10, 20, 30);
    EXPECT_GE(index, 10);
    EXPECT_LE(index, 30);
    // On the untouched ramp, entry i is gray i, so black and white must be found at the two ends
    // of the table. A search that stopped one entry short would miss one of them.
    EXPECT_EQ(quantizer.nearest(0, 0, 0), 0);
    EXPECT_EQ(quantizer.nearest(255, 255, 255), 255);
    // No picture at all samples nothing either.
    NeuQuant empty(nullptr, 300, 30);
    empty.learn();
    EXPECT_EQ(empty.palette()[77], argb(255, 77, 77, 77));
}

TEST(ReductionStress, SeededRandomPicturesInEveryModeFollowTheirRulesAndTheRecordedChecksum) {
    Random random(7031u);
    Checksum checksum;
    const auto context = reducer();
    const int modes[] = {1, 8, -8, -24};
    for (int i = 0; i < 120; ++i) {
        const int width = random.between(1, 48);
        const int height = random.between(1, 48);
        const int mode = modes[random.below(4)];
        const bool withAlpha = random.below(2) == 0;
        const int levels = random.below(2) == 0 ? 2 : 256; // few colors or noise
        std::vector<ARGB> colors(static_cast<std::size_t>(width * height));
        for (ARGB& c : colors) {
            auto level = [&] {
                // With 2 levels the factor is 255 / 1, giving 0 or 255; with 256 levels it is 255
                // / 255 = 1, giving the full range of a byte.
                return random.below(static_cast<std::uint32_t>(levels)) *
                       (255u / static_cast<unsigned>(levels - 1));
            };
            // The three draws stand in separate statements to fix their order. As arguments of one
            // call they could be evaluated in a different order by another compiler, and the
            // checksum would no longer match.
            const unsigned r = level();
            const unsigned g = level();
            const unsigned b = level();
            // Alpha 0 or 255 only: the copies drawn on black are then exact.
            c = argb(withAlpha && random.below(4) == 0 ? 0 : 255, r, g, b);
        }
        auto source = makeBitmap(
            width, height, withAlpha ? Gdiplus::PixelFormat32bppARGB : Gdiplus::PixelFormat24bppRGB,
            [&](int x, int y) { return colors[static_cast<std::size_t>(y * width + x)]; });
        SCOPED_TRACE(testing::Message()
                     << "case " << i << ": " << width << " x " << height << ", mode " << mode);
        const ArgbPixels stored = readArgb(*source);
        const auto reduced = context->reduce(source.get(), mode);
        ASSERT_TRUE(reduced.isUsable());
        EXPECT_EQ(readArgb(*source), stored);

        // What each pixel becomes, by the rules of the mode, from the pixel
        // as stored (transparent pixels read as transparent black).
        ArgbPixels seen = stored;
        // Only the gray modes change the expected pixels here. A transparent pixel reads as 0, so
        // its gray is 0 and its alpha stays 0; in mode 1 the same zero brightness makes it black.
        for (ARGB& c : seen) {
            const unsigned g = (greenOf(c) + redOf(c)) / 2;
            if (mode == -8 || mode == -24) {
                c = argb(alphaOf(c), g, g, g);
            }
        }
        if (mode == 1) {
            const std::vector<std::uint8_t> bits = readRaw(*reduced);
            const std::size_t rowBytes = (static_cast<std::size_t>(width) + 7) / 8;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const ARGB c = seen[static_cast<std::size_t>(y * width + x)];
                    const bool black = (greenOf(c) + redOf(c)) / 2 <= 118;
                    const std::uint8_t byte = bits[static_cast<std::size_t>(y) * rowBytes +
                                                   static_cast<std::size_t>(x / 8)];
                    ASSERT_EQ((byte >> (7 - x % 8)) & 1, black ? 1 : 0) << x << "," << y;
                }
            }
        } else if (mode == -24) {
            // Mode -24 is compared with alpha included, since a 32-bit result must keep
            // transparent pixels transparent. The palette modes can't carry that and are checked
            // against opaque black instead.
            ASSERT_EQ(readArgb(*reduced), seen);
        } else {
            // The quantizer sees the picture drawn on black.
            for (ARGB& c : seen) {
                c = alphaOf(c) == 0 ? kBlack : c;
            }
            expectNearestEntries(*reduced, seen);
        }
        // Indices and palette are both added. The nearest-entry rule accepts different palettes
        // and ties, so only the checksum notices when the learning itself gives other values. Mode
        // -24 has no palette to add.
        checksum.add(readRaw(*reduced));
        if (mode != -24) {
            checksum.add(paletteOf(*reduced));
        }
    }
    // Recorded once every case matched its rule: a change here means the
    // results changed, though each case still follows its rule.
    EXPECT_EQ(checksum.value(), 3672627761537923712ull);
}

} // namespace
} // namespace FilterTests
