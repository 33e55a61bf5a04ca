/*
 * Builds the drawing surface that the graphics tests paint on and reads its pixels back. The
 * constructor stacks a bitmap, a GDI+ Graphics on it and a context on that Graphics, so whatever a
 * test draws through the context ends up in the bitmap that pixel and countOtherThan inspect. The
 * destructor releases the three in the opposite order.
 */
#include "graphics/SurfaceFixture.h"

#include "support/GdiplusSession.h"
#include "support/PngFile.h"

#include <cstdlib>
#include <filesystem>

namespace GraphicsTests {

namespace {
// Registered during static initialisation, so that it is in place before the first test is set up;
// googletest owns and deletes the object.
const auto* const kSession = ::testing::AddGlobalTestEnvironment(new TestSupport::GdiplusSession);
} // namespace

SmartPtr<Drawing::Brush> solidFill(std::uint8_t r, std::uint8_t g, std::uint8_t b, float opacity) {
    return SmartPtr<Drawing::Brush>(new Drawing::SolidColorBrush(
        SmartPtr<Drawing::Color>(new Drawing::RGBColor(r, g, b)), opacity));
}

SmartPtr<Drawing::Path> rectPath(float x, float y, float w, float h) {
    SmartPtr<Drawing::Path> path(new Drawing::Path());
    path->moveTo(x, y).lineTo(x + w, y).lineTo(x + w, y + h).lineTo(x, y + h).close();
    return path;
}

SurfaceTest::SurfaceTest(int w, int h, Gdiplus::PixelFormat format)
    : width(w), height(h), bitmap(std::make_unique<Gdiplus::Bitmap>(w, h, format)),
      graphics(std::make_unique<Gdiplus::Graphics>(bitmap.get())) {
    graphics->Clear(Gdiplus::Color(kWhite));
    context = SmartPtr<InspectableContext>(new InspectableContext(*graphics, nullptr));
    // Aliased painting puts every edge on whole pixels.
    context->setProperty(Drawing::DrawingProperty{Drawing::DrawingProperty::AntiAliasing,
                                                  Drawing::DrawingProperty::AntiAliasingOff});
    context->startPage(Drawing::SizeF(static_cast<float>(w), static_cast<float>(h)));
}

SurfaceTest::~SurfaceTest() {
    context.reset();
    graphics.reset();
    bitmap.reset();
}

// Bitmap formats without alpha read back as opaque, so results compare directly with constants
// such as kRed. A failed read is recorded without stopping the test.
ARGB SurfaceTest::pixel(int x, int y) const {
    Gdiplus::Color colour;
    EXPECT_EQ(bitmap->GetPixel(x, y, &colour), Gdiplus::Ok) << "at " << x << ", " << y;
    return colour.GetValue();
}

// Both ends are included: columns 5 to 10 of one row are six pixels, and whole-surface checks pass
// width - 1 and height - 1.
int SurfaceTest::countOtherThan(ARGB colour, int x0, int y0, int x1, int y1) const {
    int count = 0;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            count += pixel(x, y) != colour ? 1 : 0;
        }
    }
    return count;
}

void SurfaceTest::savePng(const std::string& name) const {
    const char* folder = std::getenv("PLENZO_TEST_OUTPUT");
    if (folder == nullptr) {
        return;
    }
    std::filesystem::create_directories(folder);
    Gdiplus::BitmapData data{};
    Gdiplus::Rect all(0, 0, width, height);
    // LockBits converts to 32-bit pixels whatever the bitmap's own format, which keeps the layout
    // given to writePng right.
    ASSERT_EQ(
        bitmap->LockBits(&all, Gdiplus::ImageLockModeRead, Gdiplus::PixelFormat32bppARGB, &data),
        Gdiplus::Ok);
    const std::string error = TestSupport::writePng(
        std::string(folder) + "/" + name + ".png", width, height, data.Stride,
        static_cast<const std::uint8_t*>(data.Scan0), TestSupport::PixelLayout::Bgra32);
    // Unlocked before the error is checked, so a failed write doesn't leave the bitmap locked.
    bitmap->UnlockBits(&data);
    EXPECT_EQ(error, "");
}

} // namespace GraphicsTests
