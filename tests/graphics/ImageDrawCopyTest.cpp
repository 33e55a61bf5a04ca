// Whether drawing a model image makes a converted copy of its pixels. Cairo
// and pixman take their buffers with malloc, which this binary replaces with
// glibc's own allocator plus a record of the largest request, so that a copy
// of the image's size shows. Premultiplied pixels are in the drawing layout
// already and are drawn where they are; straight pixels with partial alpha
// need a premultiplied copy.
#include "graphics/SurfaceFixture.h"

#include "Drawing/Image.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) ||                         \
    __has_feature(memory_sanitizer)
#define PLENZO_MALLOC_REPLACED 0
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#undef PLENZO_MALLOC_REPLACED
#define PLENZO_MALLOC_REPLACED 0
#endif
#ifndef PLENZO_MALLOC_REPLACED
#define PLENZO_MALLOC_REPLACED 1
#endif

namespace {

std::atomic<std::size_t> largestMalloc{0};

} // namespace

#if PLENZO_MALLOC_REPLACED
namespace {

void note(std::size_t size) {
    std::size_t seen = largestMalloc.load(std::memory_order_relaxed);
    while (size > seen && !largestMalloc.compare_exchange_weak(seen, size)) {
    }
}

} // namespace

// glibc's allocator under its own names: blocks from here are freed and
// reallocated by glibc's free and realloc as usual.
extern "C" void* __libc_malloc(std::size_t size) noexcept;
extern "C" void* __libc_calloc(std::size_t count, std::size_t size) noexcept;

extern "C" void* malloc(std::size_t size) noexcept {
    note(size);
    return __libc_malloc(size);
}

extern "C" void* calloc(std::size_t count, std::size_t size) noexcept {
    note(count * size);
    return __libc_calloc(count, size);
}
#endif

namespace GraphicsTests {
namespace {

constexpr int kWide = 300;
constexpr int kHigh = 200;

// Red at half coverage, in the form asked for.
SmartPtr<Drawing::Image> halfCoveredRed(Drawing::PixelAlpha alpha) {
    Core::ByteArray pixels(std::size_t{4} * kWide * kHigh);
    const std::uint8_t red = alpha == Drawing::PixelAlpha::Premultiplied ? 128 : 255;
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        pixels.ptr()[i] = 0;
        pixels.ptr()[i + 1] = 0;
        pixels.ptr()[i + 2] = red;
        pixels.ptr()[i + 3] = 128;
    }
    return SmartPtr<Drawing::Image>(
        new Drawing::Image(kWide, kHigh, pixels, Drawing::ColorSpace::rgb(), alpha));
}

class ImageDrawCopyTest : public SurfaceTest {
protected:
    ImageDrawCopyTest() : SurfaceTest(kWide + 20, kHigh + 20) {}
};

TEST_F(ImageDrawCopyTest, PremultipliedPixelsAreDrawnWithoutACopy) {
    if (!PLENZO_MALLOC_REPLACED) {
        GTEST_SKIP() << "the sanitizer's allocator cannot be replaced";
    }
    const std::size_t imageBytes = std::size_t{4} * kWide * kHigh;
    const struct {
        Drawing::PixelAlpha alpha;
        bool copies;
    } cases[] = {{Drawing::PixelAlpha::Premultiplied, false},
                 {Drawing::PixelAlpha::Straight, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alpha));
        const SmartPtr<Drawing::Image> image = halfCoveredRed(c.alpha);
        graphics->Clear(Gdiplus::Color(255, 255, 255, 255));
        largestMalloc = 0;
        context->drawImage(image, 10.0f, 10.0f, 0.0f, 0.0f, 0);
        EXPECT_EQ(largestMalloc.load() >= imageBytes, c.copies) << largestMalloc.load();
        // Either way, red at half coverage over white.
        const ARGB drawn = pixel(10 + kWide / 2, 10 + kHigh / 2);
        EXPECT_EQ(drawn >> 16 & 0xFF, 255u);
        EXPECT_NEAR(static_cast<int>(drawn >> 8 & 0xFF), 127, 1);
        EXPECT_NEAR(static_cast<int>(drawn & 0xFF), 127, 1);
        EXPECT_EQ(pixel(5, 5), kWhite);
    }
}

} // namespace
} // namespace GraphicsTests
