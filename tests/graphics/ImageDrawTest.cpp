// Model images drawn at their pixel size in the space of the matrix.
#include "graphics/SurfaceFixture.h"

#include "Core/Log.h"
#include "Core/Messages.h"
#include "Drawing/Image.h"
#include "support/LogCapture.h"

#include <vector>

namespace GraphicsTests {
namespace {

// A width x height image of one straight-alpha colour (B, G, R, A bytes).
SmartPtr<Drawing::Image> uniformImage(int w, int h, std::uint8_t b, std::uint8_t g, std::uint8_t r,
                                      int colourSpace = Drawing::ColorSpace::RGB,
                                      Drawing::ImageFormat format = Drawing::ImageFormatPng,
                                      bool inverted = false) {
    // The width is widened to size_t before multiplying, so the product is not computed in int. A
    // zero width gives an empty array, which the empty-image case further down relies on.
    Core::ByteArray pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
    // Testing i + 3 against the size, rather than i against size() - 3, keeps the unsigned
    // arithmetic from wrapping when the array is empty; the loop then runs zero times.
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        pixels.ptr()[i] = b;
        pixels.ptr()[i + 1] = g;
        pixels.ptr()[i + 2] = r;
        pixels.ptr()[i + 3] = 255;
    }
    return SmartPtr<Drawing::Image>(new Drawing::Image(
        w, h, pixels, SmartPtr<Drawing::ColorSpace>(new Drawing::ColorSpace(colourSpace)), format,
        inverted));
}

using ImageDrawTest = SurfaceTest;

// Position (10.7, 20.2) becomes (10, 20), so the 8 x 4 image covers x 10 to 17 and y 20 to 23. The
// two 500s must not stretch it.
TEST_F(ImageDrawTest, ImageIsPlacedAtTruncatedCoordinatesAtItsPixelSize) {
    context->drawImage(uniformImage(8, 4, 0, 0, 255), 10.7f, 20.2f, 500.0f, 500.0f, 0);
    EXPECT_EQ(countOtherThan(kRed, 10, 20, 17, 23), 0);
    EXPECT_EQ(pixel(9, 21), kWhite);
    EXPECT_EQ(pixel(18, 21), kWhite);
    EXPECT_EQ(pixel(12, 24), kWhite);
}

// Both coordinates become 0. Rounding down would give -1 and leave column 2 and row 2 white, which
// the count over 0 to 2 would catch.
TEST_F(ImageDrawTest, NegativePositionsTruncateTowardZero) {
    context->drawImage(uniformImage(3, 3, 0, 0, 255), -0.5f, -0.9f, 0.0f, 0.0f, 0);
    EXPECT_EQ(countOtherThan(kRed, 0, 0, 2, 2), 0);
    EXPECT_EQ(pixel(3, 1), kWhite);
}

TEST_F(ImageDrawTest, MatrixScalesTheImage) {
    context->setTransform(Drawing::Matrix(2.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f));
    context->drawImage(uniformImage(8, 4, 0, 0, 255), 5.0f, 5.0f, 0.0f, 0.0f, 0);
    // The probes keep two pixels away from the scaled edges, where resampling may blend red with
    // white.
    EXPECT_EQ(countOtherThan(kRed, 12, 12, 24, 16), 0); // the interior of 10..26 x 10..18
    EXPECT_EQ(pixel(8, 14), kWhite);
    EXPECT_EQ(pixel(28, 14), kWhite);
}

// Inversion needs the CMYK space, the JPEG format and the flag together; each of the last three
// cases drops one of them and stays red.
TEST_F(ImageDrawTest, InvertedCmykJpegIsReadInTheFlaggedForm) {
    struct Case {
        int space;
        Drawing::ImageFormat format;
        bool inverted;
        ARGB expected;
    };
    // Flagged pixels come back with their colour channels inverted: red
    // becomes cyan.
    const Case cases[] = {
        {Drawing::ColorSpace::CMYK, Drawing::ImageFormatJpeg, true, 0xFF00FFFF},
        {Drawing::ColorSpace::CMYK, Drawing::ImageFormatJpeg, false, kRed},
        {Drawing::ColorSpace::RGB, Drawing::ImageFormatJpeg, true, kRed},
        {Drawing::ColorSpace::CMYK, Drawing::ImageFormatPng, true, kRed},
    };
    int x = 0;
    for (const Case& c : cases) {
        context->drawImage(uniformImage(2, 2, 0, 0, 255, c.space, c.format, c.inverted),
                           static_cast<float>(x), 0.0f, 0.0f, 0.0f, 0);
        EXPECT_EQ(pixel(x, 0), c.expected) << x;
        // A step of 3 for images 2 wide leaves a white column between them, so each probe reads
        // only its own image.
        x += 3;
    }
}

TEST_F(ImageDrawTest, ImagesThatCannotBeDrawnLeaveThePageAndWarn) {
    auto sink = std::make_shared<TestSupport::CapturingSink>();
    const auto previous = Core::Log::setSink(sink);
    context->drawImage(SmartPtr<Drawing::Image>(), 0.0f, 0.0f, 1.0f, 1.0f, 0);
    // Sixteen bytes are exactly 2 x 2 pixels of four bytes, so the null colour space is the only
    // thing wrong with this image.
    SmartPtr<Drawing::Image> noSpace(new Drawing::Image(
        2, 2, Core::ByteArray(16), SmartPtr<Drawing::ColorSpace>(), Drawing::ImageFormatPng));
    context->drawImage(noSpace, 0.0f, 0.0f, 1.0f, 1.0f, 0);
    // Earlier calls may have logged too; the count taken here shows that the last entry comes from
    // the empty image.
    const std::size_t beforeEmpty = sink->entries().size();
    context->drawImage(uniformImage(0, 5, 0, 0, 255), 0.0f, 0.0f, 1.0f, 1.0f, 0);
    // The previous sink goes back before the assertions, because a failing ASSERT_GT returns at
    // once and would leave the capturing sink installed for later tests.
    Core::Log::setSink(previous);

    EXPECT_EQ(countOtherThan(kWhite, 0, 0, width - 1, height - 1), 0);
    ASSERT_GT(sink->entries().size(), beforeEmpty);
    EXPECT_EQ(sink->entries().back().severity, Core::Log::Warning);
    EXPECT_EQ(sink->entries().back().text,
              Core::String::formatS(Core::Messages::ImageBitmapNotCreated).toUtf8());
}

} // namespace
} // namespace GraphicsTests
