// The resampler's source plane: opaque 32-bit bitmaps are read in place, with
// the values unpack's working copy would hold; anything else is copied.
#include "Drawing/Bitmap.h"
#include "PixelPacking.h"
#include "PixmanScaler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace {

using Core::SmartPtr;
using Drawing::Bitmap;

// Builds a bitmap from a callback that gets pixel, row and channel. The stride is in bytes, and
// whatever lies past the last pixel of a row is filled with 0x5A, so padding read as pixels would
// show as wrong values.
SmartPtr<Bitmap> makeBitmap(int width, int height, int bytesPerPixel, int stride,
                            const std::function<std::uint8_t(int, int, int)>& byte) {
    Core::ByteArray data(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < stride; ++x) {
            // x counts bytes here: with 4-byte pixels, a width of 13 and a stride of 60, bytes 52
            // to 59 give pixels 13 and 14 and so count as padding.
            const int pixel = x / bytesPerPixel;
            data.ptr()[y * stride + x] =
                pixel < width ? byte(pixel, y, x % bytesPerPixel) : std::uint8_t{0x5A};
        }
    }
    return SmartPtr<Bitmap>(
        new Bitmap(width, height, bytesPerPixel, Drawing::ColorSpace::rgb(), data, stride));
}

// Opaque alpha, with colors that change along both axes and wrap at 256, so a shifted row or
// column does not go unnoticed.
std::uint8_t pattern(int x, int y, int channel) {
    return channel == 3 ? std::uint8_t{255} : static_cast<std::uint8_t>(x * 37 + y * 11 + channel);
}

// Goes through argbRow, so the two planes may differ in where and how their rows are stored. Sizes
// are checked first because the loops index both planes by the first one's size.
void expectSameValues(const Drawing::detail::PixelPlane& plane,
                      const Drawing::detail::PixelPlane& copy) {
    ASSERT_EQ(plane.width, copy.width);
    ASSERT_EQ(plane.height, copy.height);
    for (int y = 0; y < plane.height; ++y) {
        for (int x = 0; x < plane.width; ++x) {
            ASSERT_EQ(plane.argbRow(y)[x], copy.argbRow(y)[x]) << x << ", " << y;
        }
    }
}

struct Case {
    std::string name;
    int bytesPerPixel;
    int padding;            // bytes after each row
    // The default of -1 matches no pixel, which leaves the whole bitmap opaque.
    int translucentAt = -1; // the x of one pixel of alpha 254 in row 1
    bool inPlace;
};

TEST(SourcePlane, OpaqueWordsAreReadInPlaceOthersCopied) {
    const Case cases[] = {
        {"opaque", 4, 0, -1, true},
        {"opaque, padded rows", 4, 8, -1, true},
        {"one translucent pixel", 4, 0, 5, false},
        {"three bytes per pixel", 3, 0, -1, false},
        {"rows not whole words", 4, 2, -1, false},
    };
    constexpr int kWidth = 13;
    constexpr int kHeight = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SmartPtr<Bitmap> bitmap =
            makeBitmap(kWidth, kHeight, c.bytesPerPixel, kWidth * c.bytesPerPixel + c.padding,
                       [&](int x, int y, int channel) {
                           // A single alpha one step below opaque, placed after the first row,
                           // must be enough to force a copy.
                           if (channel == 3 && y == 1 && x == c.translucentAt) {
                               return std::uint8_t{254};
                           }
                           return pattern(x, y, channel);
                       });
        const Drawing::detail::PixelPlane plane = Drawing::detail::sourcePlane(*bitmap);
        const auto* data = reinterpret_cast<const std::uint32_t*>(bitmap->getData().ptr());
        // Equal addresses mean the plane reads the bitmap's own bytes. With a padding of 2 the
        // stride is 54, which is no multiple of 4, so that row expects a copy.
        EXPECT_EQ(plane.pixels() == data, c.inPlace);
        expectSameValues(plane, Drawing::detail::unpack(*bitmap));
    }
}

TEST(SourcePlane, ScalingFromThePlaneInPlaceGivesTheCopysPixels) {
    const SmartPtr<Bitmap> bitmap = makeBitmap(41, 29, 4, 41 * 4, pattern);
    const Drawing::detail::PixelPlane inPlace = Drawing::detail::sourcePlane(*bitmap);
    // Without this check the test could end up comparing two copies and prove nothing about
    // reading in place.
    ASSERT_NE(inPlace.borrowed, nullptr);
    const Drawing::detail::PixelPlane copy = Drawing::detail::unpack(*bitmap);
    Drawing::detail::PixelPlane fromInPlace(17, 11);
    Drawing::detail::PixelPlane fromCopy(17, 11);
    Drawing::detail::scale(inPlace, fromInPlace);
    Drawing::detail::scale(copy, fromCopy);
    expectSameValues(fromInPlace, fromCopy);
}

} // namespace
