#include "Core/Exception.h"
#include "Drawing/Bitmap.h"
#include "support/PngFile.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using Core::SmartPtr;
using Drawing::Bitmap;
using Drawing::BitmapConversionAlgorithms;
using Drawing::ColorSpace;
using Drawing::ImageResamplingMethod;
using Drawing::ImageResamplingNearest;
using Drawing::ImageResamplingSmooth;

// A pixel as its bytes in memory order (B, G, R and, for 4-byte pixels, A).
using Pixel = std::array<std::uint8_t, 4>;

SmartPtr<Bitmap> makeBitmap(int width, int height, int bytesPerPixel,
                            const std::function<Pixel(int, int)>& pixel, int stride = 0) {
    const int rowStride = stride == 0 ? width * bytesPerPixel : stride;
    Core::ByteArray data(static_cast<std::size_t>(rowStride) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Pixel p = pixel(x, y);
            std::uint8_t* out = data.ptr() + y * rowStride + x * bytesPerPixel;
            for (int i = 0; i < bytesPerPixel; ++i) {
                out[i] = p[static_cast<std::size_t>(i)];
            }
        }
    }
    return SmartPtr<Bitmap>(
        new Bitmap(width, height, bytesPerPixel, ColorSpace::rgb(), data, rowStride));
}

Pixel pixelAt(const Bitmap& bitmap, int x, int y) {
    Pixel p{0, 0, 0, 255};
    const std::uint8_t* in =
        bitmap.getData().ptr() + y * bitmap.getStride() + x * bitmap.getBytesPerPixel();
    for (int i = 0; i < bitmap.getBytesPerPixel(); ++i) {
        p[static_cast<std::size_t>(i)] = in[i];
    }
    return p;
}

// Writes 3- and 4-byte results where the test runner collects output, to look at.
void savePng(const Bitmap& bitmap, const std::string& name) {
    const char* directory = std::getenv("PLENZO_TEST_OUTPUT");
    if (directory == nullptr || bitmap.getBytesPerPixel() < 3) {
        return;
    }
    std::system((std::string("mkdir -p '") + directory + "'").c_str());
    TestSupport::writePng(std::string(directory) + "/" + name + ".png", bitmap.getWidth(),
                          bitmap.getHeight(), bitmap.getStride(), bitmap.getData().ptr(),
                          bitmap.getBytesPerPixel() == 3 ? TestSupport::PixelLayout::Bgr24
                                                         : TestSupport::PixelLayout::Bgra32);
}

SmartPtr<Bitmap> resample(const SmartPtr<Bitmap>& source, int width, int height,
                          ImageResamplingMethod method) {
    SmartPtr<Bitmap> result = BitmapConversionAlgorithms::resample(source, width, height, method);
    EXPECT_EQ(result->getWidth(), width);
    EXPECT_EQ(result->getHeight(), height);
    EXPECT_EQ(result->getBytesPerPixel(), source->getBytesPerPixel());
    EXPECT_EQ(result->getStride(), width * source->getBytesPerPixel());
    EXPECT_EQ(result->getColorSpace().get(), source->getColorSpace().get());
    return result;
}

struct SizeCase {
    int fromWidth, fromHeight, toWidth, toHeight;
};

std::string describe(const SizeCase& s, int bytesPerPixel, int method) {
    return std::to_string(s.fromWidth) + "x" + std::to_string(s.fromHeight) + " -> " +
           std::to_string(s.toWidth) + "x" + std::to_string(s.toHeight) + ", " +
           std::to_string(bytesPerPixel) + " bytes, method " + std::to_string(method);
}

const std::vector<SizeCase> kSizes = {
    {47, 33, 20, 71}, {8, 8, 3, 5}, {5, 5, 40, 40},   {100, 10, 7, 10},
    {10, 100, 10, 7}, {1, 1, 9, 4}, {64, 64, 64, 64}, {300, 200, 1, 1},
};

TEST(Resample, UniformOpaqueImageStaysExactlyUniform) {
    for (const SizeCase& s : kSizes) {
        for (int bytesPerPixel : {3, 4}) {
            for (ImageResamplingMethod method : {ImageResamplingNearest, ImageResamplingSmooth}) {
                SCOPED_TRACE(describe(s, bytesPerPixel, method));
                const Pixel color{30, 140, 220, 255};
                const auto source = makeBitmap(s.fromWidth, s.fromHeight, bytesPerPixel,
                                               [&](int, int) { return color; });
                const auto result = resample(source, s.toWidth, s.toHeight, method);
                int wrong = 0;
                for (int y = 0; y < s.toHeight; ++y) {
                    for (int x = 0; x < s.toWidth; ++x) {
                        wrong += pixelAt(*result, x, y) != color;
                    }
                }
                EXPECT_EQ(wrong, 0);
            }
        }
    }
}

// A partly transparent uniform image stays uniform; its color keeps the
// precision of the premultiplied value (alpha 128: within one unit).
TEST(Resample, UniformTranslucentImageStaysUniform) {
    const Pixel color{30, 140, 221, 128};
    const auto source = makeBitmap(47, 33, 4, [&](int, int) { return color; });
    const auto result = resample(source, 20, 71, ImageResamplingSmooth);
    const Pixel first = pixelAt(*result, 0, 0);
    EXPECT_EQ(first[3], 128);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(first[i], color[i], 1);
    }
    for (int y = 0; y < 71; ++y) {
        for (int x = 0; x < 20; ++x) {
            ASSERT_EQ(pixelAt(*result, x, y), first) << x << ", " << y;
        }
    }
}

TEST(Resample, SameSizeIsAnExactCopy) {
    // Pseudo-random pixels, rows padded beyond their pixels: the padding must
    // not be read as pixels, and no filter may blur an unchanged size.
    unsigned state = 12345;
    const auto next = [&] {
        state = state * 1103515245u + 12345u;
        return static_cast<std::uint8_t>(state >> 16);
    };
    for (int bytesPerPixel : {1, 3, 4}) {
        for (ImageResamplingMethod method : {ImageResamplingNearest, ImageResamplingSmooth}) {
            SCOPED_TRACE(std::to_string(bytesPerPixel) + " bytes, method " +
                         std::to_string(method));
            const auto source = makeBitmap(
                13, 7, bytesPerPixel,
                [&](int, int) {
                    return Pixel{next(), next(), next(), 255};
                },
                64);
            const auto result = resample(source, 13, 7, method);
            for (int y = 0; y < 7; ++y) {
                for (int x = 0; x < 13; ++x) {
                    ASSERT_EQ(pixelAt(*result, x, y), pixelAt(*source, x, y)) << x << ", " << y;
                }
            }
        }
    }
}

TEST(Resample, TwoByTwoCheckerReducedToOnePixelIsTheMean) {
    for (int bytesPerPixel : {3, 4}) {
        SCOPED_TRACE(bytesPerPixel);
        const auto source = makeBitmap(2, 2, bytesPerPixel, [](int x, int y) {
            return (x + y) % 2 == 0 ? Pixel{0, 40, 200, 255} : Pixel{200, 240, 100, 255};
        });
        const Pixel mean = pixelAt(*resample(source, 1, 1, ImageResamplingSmooth), 0, 0);
        EXPECT_NEAR(mean[0], 100, 1);
        EXPECT_NEAR(mean[1], 140, 1);
        EXPECT_NEAR(mean[2], 150, 1);
        EXPECT_EQ(mean[3], 255);
    }
}

// A one-pixel checker reduced by a whole factor: every target pixel covers
// as many dark as light pixels, so every one is the mean.
TEST(Resample, FineCheckerReducedByAWholeFactorIsUniformGray) {
    const auto source = makeBitmap(64, 48, 3, [](int x, int y) {
        return (x + y) % 2 == 0 ? Pixel{0, 0, 0, 255} : Pixel{200, 200, 200, 255};
    });
    const auto result = resample(source, 16, 12, ImageResamplingSmooth);
    savePng(*result, "resample_fine_checker_reduced");
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 16; ++x) {
            const Pixel p = pixelAt(*result, x, y);
            ASSERT_NEAR(p[0], 100, 1) << x << ", " << y;
            ASSERT_NEAR(p[1], 100, 1) << x << ", " << y;
        }
    }
}

// A checker of 4 x 4 pixel cells enlarged three times. The cubic filter reads
// two source pixels on either side, so target pixels whose centre lies more
// than two source pixels inside a cell are exactly the cell's color; across
// the edges the values pass from one color to the other, and the mean of the
// image is kept. The cubic's negative lobes (under 7 % of the weight on either
// side) may overshoot: in two dimensions at most about 30 % of half the step.
TEST(Resample, CheckerEnlargedKeepsCellsAndMean) {
    const int cell = 4;
    const int cells = 4;
    const int size = cell * cells;
    const std::uint8_t dark = 60;
    const std::uint8_t light = 190;
    const auto isDark = [&](int x, int y) { return (x / cell + y / cell) % 2 == 0; };
    const auto source = makeBitmap(size, size, 4, [&](int x, int y) {
        const std::uint8_t v = isDark(x, y) ? dark : light;
        return Pixel{v, v, v, 255};
    });
    const int factor = 3;
    const auto result = resample(source, size * factor, size * factor, ImageResamplingSmooth);
    savePng(*result, "resample_checker_enlarged");
    double sum = 0;
    for (int y = 0; y < size * factor; ++y) {
        for (int x = 0; x < size * factor; ++x) {
            const Pixel p = pixelAt(*result, x, y);
            sum += p[0];
            ASSERT_EQ(p[0], p[1]);
            ASSERT_EQ(p[3], 255);
            ASSERT_GE(p[0], dark - 20);
            ASSERT_LE(p[0], light + 20);
            // The pixel centre in source coordinates and its distance to the
            // nearest cell edge inside the image.
            const double sx = (x + 0.5) / factor;
            const double sy = (y + 0.5) / factor;
            const auto inner = [&](double s) {
                const double within = std::fmod(s, cell);
                const bool firstCell = s < cell;
                const bool lastCell = s >= size - cell;
                const double toLow = firstCell ? 1e9 : within;
                const double toHigh = lastCell ? 1e9 : cell - within;
                return std::min(toLow, toHigh);
            };
            if (inner(sx) > 2.0 && inner(sy) > 2.0) {
                ASSERT_EQ(p[0], isDark(static_cast<int>(sx), static_cast<int>(sy)) ? dark : light)
                    << x << ", " << y;
            }
        }
    }
    EXPECT_NEAR(sum / (size * factor * size * factor), (dark + light) / 2.0, 1.0);
}

// A horizontal ramp at odd sizes, 47 x 33 to 20 x 71: every row of the
// result is the same, and away from the edges (where the border pixels
// repeat) the values follow the ramp at the target pixels' centres.
TEST(Resample, RampAtOddSizesFollowsTheRamp) {
    const int fromWidth = 47;
    const int toWidth = 20;
    const auto ramp = [&](double x) { return 10.0 + 5.0 * x; }; // 10 .. 240 over the pixels
    for (int bytesPerPixel : {3, 4}) {
        SCOPED_TRACE(bytesPerPixel);
        const auto source = makeBitmap(fromWidth, 33, bytesPerPixel, [&](int x, int) {
            const auto v = static_cast<std::uint8_t>(ramp(x));
            return Pixel{v, static_cast<std::uint8_t>(255 - v), 128, 255};
        });
        const auto result = resample(source, toWidth, 71, ImageResamplingSmooth);
        savePng(*result, "resample_ramp_" + std::to_string(bytesPerPixel));
        for (int x = 0; x < toWidth; ++x) {
            const Pixel top = pixelAt(*result, x, 0);
            for (int y = 1; y < 71; ++y) {
                ASSERT_EQ(pixelAt(*result, x, y), top) << x << ", " << y;
            }
            EXPECT_EQ(top[2], 128);
            if (x >= 2 && x < toWidth - 2) {
                const double centre = (x + 0.5) * fromWidth / toWidth - 0.5;
                EXPECT_NEAR(top[0], ramp(centre), 1.5) << x;
                EXPECT_NEAR(top[1], 255 - ramp(centre), 1.5) << x;
            }
        }
    }
}

// Straight alpha is filtered premultiplied: the color of a fully transparent
// pixel must not bleed into its visible neighbour.
TEST(Resample, TransparentColorsDoNotBleed) {
    const auto source = makeBitmap(2, 1, 4, [](int x, int) {
        return x == 0 ? Pixel{0, 0, 255, 255} /* opaque red */ : Pixel{0, 255, 0, 0};
    });
    const Pixel p = pixelAt(*resample(source, 1, 1, ImageResamplingSmooth), 0, 0);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[1], 0) << "no green from the transparent pixel";
    EXPECT_EQ(p[2], 255);
    EXPECT_NEAR(p[3], 127.5, 1);
    const auto transparent = makeBitmap(3, 3, 4, [](int, int) { return Pixel{9, 99, 199, 0}; });
    EXPECT_EQ(pixelAt(*resample(transparent, 2, 2, ImageResamplingSmooth), 1, 1),
              (Pixel{0, 0, 0, 0}));
}

TEST(Resample, NearestRepeatsAndPicksSourcePixels) {
    for (int bytesPerPixel : {3, 4}) {
        SCOPED_TRACE(bytesPerPixel);
        const auto value = [](int x, int y) {
            return Pixel{static_cast<std::uint8_t>(16 * y + x), static_cast<std::uint8_t>(x),
                         static_cast<std::uint8_t>(y), 255};
        };
        const auto source = makeBitmap(4, 4, bytesPerPixel, value);
        const auto enlarged = resample(source, 8, 12, ImageResamplingNearest);
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 8; ++x) {
                ASSERT_EQ(pixelAt(*enlarged, x, y), value(x / 2, y / 3)) << x << ", " << y;
            }
        }
        const auto reduced = resample(source, 2, 2, ImageResamplingNearest);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 2; ++x) {
                const Pixel p = pixelAt(*reduced, x, y);
                // One of the four source pixels the target pixel covers.
                EXPECT_EQ(p[1] / 2, x);
                EXPECT_EQ(p[2] / 2, y);
                EXPECT_EQ(p, value(p[1], p[2]));
            }
        }
    }
}

// Nearest copies pixels as they are: partial alpha keeps its exact color
// (no premultiplied round trip), a transparent pixel comes out as 0, 0, 0, 0,
// and for any ratio the pick is the pixel under the target pixel's centre.
TEST(Resample, NearestCopiesExactPixelsForAnyRatio) {
    const auto value = [](int x, int y) {
        const auto alpha = static_cast<std::uint8_t>(x == 1 ? 0 : 3 + 40 * y);
        return Pixel{static_cast<std::uint8_t>(201 + x), static_cast<std::uint8_t>(7 * y),
                     static_cast<std::uint8_t>(x + 10 * y), alpha};
    };
    const auto source = makeBitmap(3, 5, 4, value, 20); // padded source rows
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{7, 11}, Size{3, 5}, Size{2, 3}, Size{13, 2}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        const auto result = resample(source, size.width, size.height, ImageResamplingNearest);
        ASSERT_EQ(result->getStride(), size.width * 4);
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x) {
                const double cx = (x + 0.5) * 3.0 / size.width;
                const double cy = (y + 0.5) * 5.0 / size.height;
                Pixel expected =
                    value(static_cast<int>(std::ceil(cx)) - 1, static_cast<int>(std::ceil(cy)) - 1);
                if (expected[3] == 0) {
                    expected = Pixel{0, 0, 0, 0};
                }
                ASSERT_EQ(pixelAt(*result, x, y), expected) << x << ", " << y;
            }
        }
    }
}

// One-byte pixels are palette indexes: never blended, whatever the method.
TEST(Resample, SingleBytePixelsAreNeverBlended) {
    const auto source = makeBitmap(2, 1, 1, [](int x, int) {
        return Pixel{static_cast<std::uint8_t>(x == 0 ? 10 : 200), 0, 0, 0};
    });
    const auto result = resample(source, 4, 3, ImageResamplingSmooth);
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(result->getData().ptr()[y * 4 + 0], 10);
        EXPECT_EQ(result->getData().ptr()[y * 4 + 1], 10);
        EXPECT_EQ(result->getData().ptr()[y * 4 + 2], 200);
        EXPECT_EQ(result->getData().ptr()[y * 4 + 3], 200);
    }
}

TEST(Resample, RefusesBadInput) {
    const auto source = makeBitmap(4, 4, 4, [](int, int) { return Pixel{}; });
    EXPECT_THROW(BitmapConversionAlgorithms::resample(nullptr, 2, 2, ImageResamplingSmooth),
                 Core::NullPointerException);
    EXPECT_THROW(BitmapConversionAlgorithms::resample(source, 0, 2, ImageResamplingSmooth),
                 Core::Exception);
    EXPECT_THROW(BitmapConversionAlgorithms::resample(source, 2, -1, ImageResamplingSmooth),
                 Core::Exception);
    EXPECT_THROW(
        BitmapConversionAlgorithms::resample(source, 100000, 100000, ImageResamplingSmooth),
        Core::Exception);
    const auto twoBytes = makeBitmap(4, 4, 2, [](int, int) { return Pixel{}; });
    for (ImageResamplingMethod method : {ImageResamplingNearest, ImageResamplingSmooth}) {
        EXPECT_THROW(BitmapConversionAlgorithms::resample(twoBytes, 2, 2, method), Core::Exception);
        EXPECT_THROW(BitmapConversionAlgorithms::resample(source, 100000, 100000, method),
                     Core::Exception);
    }
}

// A page-sized reduction (its time is measured in bench/platform).
TEST(Resample, LargeReduction) {
    const auto source = makeBitmap(1700, 2200, 3, [](int x, int y) {
        return Pixel{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0, 255};
    });
    resample(source, 17, 11, ImageResamplingSmooth); // checks the result's size and layout
}

} // namespace
