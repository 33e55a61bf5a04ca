/*
 * Checks how Drawing::Bitmap takes its pixels, works out its stride and refuses impossible sizes.
 * The source bytes count upwards, so a byte's value tells its offset, and a wrong copy or row
 * start shows directly.
 */
#include "Drawing/Bitmap.h"
#include "Core/Exception.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using Core::ByteArray;
using Drawing::Bitmap;
using Drawing::ColorSpace;

// Fills the array with first, first + 1 and so on, wrapping to 0 after 255.
ByteArray bytes(std::size_t count, std::uint8_t first = 0) {
    ByteArray array(count);
    for (std::size_t i = 0; i < count; ++i) {
        array.ptr()[i] = static_cast<std::uint8_t>(first + i);
    }
    return array;
}

TEST(Bitmap, CopiesTheDataIn) {
    ByteArray source = bytes(12);
    const Bitmap bitmap(2, 2, 3, ColorSpace::rgb(), source);
    EXPECT_EQ(bitmap.getWidth(), 2);
    EXPECT_EQ(bitmap.getHeight(), 2);
    EXPECT_EQ(bitmap.getBytesPerPixel(), 3);
    EXPECT_EQ(bitmap.getStride(), 6) << "stride 0 means bytes per pixel * width";
    EXPECT_EQ(bitmap.getColorSpace().get(), ColorSpace::rgb().get());
    ASSERT_GE(bitmap.getData().size(), 12u);
    EXPECT_NE(bitmap.getData().ptr(), source.ptr());
    source.ptr()[5] = 200;
    EXPECT_EQ(bitmap.getData().ptr()[5], 5) << "later changes to the source do not show";
    // The bitmap is const, yet its pixels can be written: constness does not extend to the storage
    // that getData() gives out.
    bitmap.getData().ptr()[0] = 77;
    EXPECT_EQ(bitmap.getData().ptr()[0], 77) << "getData is the bitmap's own storage";
}

TEST(Bitmap, KeepsAGivenStride) {
    // A row needs 9 bytes and is padded to 12, so two rows take 24 and the second starts at byte
    // 12.
    const Bitmap bitmap(3, 2, 3, ColorSpace::rgb(), bytes(24), 12);
    EXPECT_EQ(bitmap.getStride(), 12);
    EXPECT_EQ(bitmap.getData().ptr()[12], 12);
}

TEST(Bitmap, ZeroFilledConstructor) {
    // A null color space is accepted. The stride is 5 * 4 = 20 and the size 20 * 3 = 60.
    const Bitmap bitmap(5, 3, 4, nullptr);
    EXPECT_EQ(bitmap.getStride(), 20);
    ASSERT_EQ(bitmap.getData().size(), 60u);
    for (std::size_t i = 0; i < 60; ++i) {
        ASSERT_EQ(bitmap.getData().ptr()[i], 0);
    }
}

struct BadSize {
    std::string name;
    int width, height, bytesPerPixel, stride;
    std::size_t dataBytes;
};

TEST(Bitmap, RefusesBadSizesBeforeAllocating) {
    // Several rows miss the limit by one: stride 15 where a row needs 16, and 63 bytes where 16 *
    // 4 = 64 are needed. The overflow rows would wrap to a wrong size in 32-bit arithmetic.
    const std::vector<BadSize> cases = {
        {"zero width", 0, 1, 4, 0, 16},
        {"negative height", 1, -1, 4, 0, 16},
        {"no bytes per pixel", 1, 1, 0, 0, 16},
        {"negative bytes per pixel", 1, 1, -3, 0, 16},
        {"stride shorter than a row", 4, 1, 4, 15, 64},
        {"negative stride", 4, 1, 4, -16, 64},
        {"data shorter than the rows", 4, 4, 4, 16, 63},
        {"row size overflows", INT_MAX, 1, 4, 0, 16},
        {"total size overflows", 1 << 20, 1 << 20, 4, 0, 16},
        {"stride times height overflows", 1, INT_MAX, 1, INT_MAX, 16},
    };
    for (const BadSize& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(Bitmap(c.width, c.height, c.bytesPerPixel, ColorSpace::rgb(),
                            bytes(c.dataBytes), c.stride),
                     Core::Exception);
        // Repeats the case without source data, so the refusal has to come from the sizes
        // themselves. A given stride cannot be passed this way.
        if (c.stride == 0) {
            EXPECT_THROW(Bitmap(c.width, c.height, c.bytesPerPixel, ColorSpace::rgb()),
                         Core::Exception);
        }
    }
    // 65536 x 65536 x 4 is 16 GiB: refused by the size limit, never allocated.
    EXPECT_THROW(Bitmap(65536, 65536, 4, nullptr), Core::Exception);
}

} // namespace
