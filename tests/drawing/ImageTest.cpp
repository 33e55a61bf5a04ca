/*
 * Checks Image as a holder of four-byte pixels: its description, access to its bytes and the sizes
 * it accepts. Pixels go in as a ByteArray and come back either as the same storage or, when
 * inversion is requested, as a new array.
 */
#include "Drawing/Image.h"
#include "Core/Exception.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

using Core::ByteArray;
using Drawing::ColorSpace;
using Drawing::Image;

// The copy is required: the vector dies on return, and the array must not keep pointing into it.
ByteArray pixels(std::vector<std::uint8_t> bytes) {
    return ByteArray(bytes.data(), bytes.size(), Core::ByteOwnership::Copy);
}

TEST(Image, KeepsItsDescription) {
    const Image image(2, 1, pixels({1, 2, 3, 4, 5, 6, 7, 8}), ColorSpace::cmyk(),
                      Drawing::ImageFormatJpeg, true);
    EXPECT_EQ(image.getWidth(), 2);
    EXPECT_EQ(image.getHeight(), 1);
    // The plain number pins the value of ImageFormatJpeg, so renumbering the formats fails here.
    EXPECT_EQ(image.getFormat(), 4);
    EXPECT_EQ(image.getColorSpace()->getKind(), ColorSpace::CMYK);
    EXPECT_TRUE(image.isAdobeInverted());
    const Image plain(1, 1, pixels({0, 0, 0, 0}), nullptr);
    EXPECT_EQ(plain.getFormat(), Drawing::ImageFormatUnknown);
    EXPECT_FALSE(plain.isAdobeInverted());
    EXPECT_TRUE(plain.getColorSpace().isNull());
}

TEST(Image, PlainPixelDataIsSharedNotCopied) {
    ByteArray bytes = pixels({1, 2, 3, 4});
    const Image image(1, 1, bytes, ColorSpace::rgb());
    ByteArray first = image.getPixelData();
    EXPECT_EQ(first.ptr(), bytes.ptr());
    first.ptr()[0] = 99;
    EXPECT_EQ(image.getPixelData().ptr()[0], 99) << "writes land in the image's pixels";
    EXPECT_EQ(image.getPixelData(false).ptr(), bytes.ptr());
}

TEST(Image, InvertedFormInvertsColorChannelsAndKeepsAlpha) {
    const ByteArray bytes = pixels({0, 100, 255, 7, 10, 20, 30, 255});
    const Image image(2, 1, bytes, ColorSpace::cmyk(), Drawing::ImageFormatJpeg, true);
    // Each color byte b becomes 255 - b, so 100 gives 155, while every fourth byte (7 and 255) is
    // kept.
    const ByteArray inverted = image.getPixelData(true);
    ASSERT_EQ(inverted.size(), 8u);
    EXPECT_NE(inverted.ptr(), bytes.ptr());
    EXPECT_EQ(std::vector<std::uint8_t>(inverted.ptr(), inverted.ptr() + 8),
              (std::vector<std::uint8_t>{255, 155, 0, 7, 245, 235, 225, 255}));
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.ptr(), bytes.ptr() + 8),
              (std::vector<std::uint8_t>{0, 100, 255, 7, 10, 20, 30, 255}))
        << "the image's own pixels are untouched";
}

TEST(Image, EmptyImagesAreAllowed) {
    const Image none(0, 0, ByteArray(), ColorSpace::rgb());
    EXPECT_EQ(none.getPixelData(true).size(), 0u);
    // 4 * 5 * 0 is 0 bytes, so an empty array is enough, and the width is still reported.
    const Image noRows(5, 0, ByteArray(), ColorSpace::rgb());
    EXPECT_EQ(noRows.getWidth(), 5);
}

TEST(Image, RefusesBadSizes) {
    EXPECT_THROW(Image(-1, 1, pixels({0, 0, 0, 0}), nullptr), Core::Exception);
    EXPECT_THROW(Image(1, -1, pixels({0, 0, 0, 0}), nullptr), Core::Exception);
    EXPECT_THROW(Image(2, 1, pixels({0, 0, 0, 0}), nullptr), Core::Exception)
        << "fewer than 4 * width * height bytes";
    // In 32-bit arithmetic 4 * INT_MAX * INT_MAX would wrap to exactly 4, the size given here, so
    // the size check needs a wider type or an overflow test.
    EXPECT_THROW(Image(INT_MAX, INT_MAX, pixels({0, 0, 0, 0}), nullptr), Core::Exception);
}

} // namespace
