// The heap the client holds while it draws a large image reduced to a small
// footprint, counted through the replaceable global allocation functions: a
// bounded number of copies of the decoded pixels, whatever the resampler
// keeps of its own.
#include "DocumentRenderer.h"
#include "PopplerSession.h"
#include "RenderOptions.h"

#include "PdfWriter.h"

#include "platform/Gdiplus.h"
#include "support/CountingAllocator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace PdfRender {
namespace {

constexpr int kSide = 1200;

// A 100 x 100 pt page filled by a kSide x kSide RGB image.
std::string largeImageDocument() {
    std::string samples;
    samples.reserve(std::size_t{3} * kSide * kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            samples += static_cast<char>(x);
            samples += static_cast<char>(y);
            samples += static_cast<char>(x ^ y);
        }
    }
    Samples::PdfWriter w;
    const int catalog = w.reserve();
    const int pages = w.reserve();
    const int page = w.reserve();
    const int image =
        w.stream("/Type /XObject /Subtype /Image /Width " + std::to_string(kSide) + " /Height " +
                     std::to_string(kSide) + " /ColorSpace /DeviceRGB /BitsPerComponent 8",
                 samples);
    const int contents = w.stream("", "q 100 0 0 100 0 0 cm /Im0 Do Q");
    w.object("<< /Type /Page /Parent " + std::to_string(pages) +
                 " 0 R /MediaBox [0 0 100 100] /Resources << /XObject << /Im0 " +
                 std::to_string(image) + " 0 R >> >> /Contents " + std::to_string(contents) +
                 " 0 R >>",
             page);
    w.object("<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>", pages);
    w.object("<< /Type /Catalog /Pages " + std::to_string(pages) + " 0 R >>", catalog);
    return w.finish(catalog);
}

TEST(ImageMemory, AReducedImageHoldsAtMostTwoCopiesOfItsDecodedPixels) {
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &input, nullptr), Gdiplus::Ok);
    const std::string path = testing::TempDir() + "large-image.pdf";
    {
        std::ofstream file(path, std::ios::binary);
        file << largeImageDocument();
    }
    RenderOptions options;
    options.input = path;
    options.outputRoot = testing::TempDir() + "large-image";
    options.resolutionX = options.resolutionY = 72.0;
    options.quiet = true;
    Reporter reporter(options);
    PopplerSession session;
    namespace heap = TestSupport::CountingAllocator;
    const auto before = static_cast<long long>(heap::liveBytes());
    heap::resetPeak();
    EXPECT_EQ(renderDocument(options, session, reporter), 0);
    Gdiplus::GdiplusShutdown(token);

    // The decoded image (4 bytes a pixel), the resampler's copy of it and
    // its working planes; without letting the decoded pixels go the peak
    // holds one copy more. Everything else of a 100 x 100 page is small.
    const long long decoded = 4LL * kSide * kSide;
    const long long peak = static_cast<long long>(heap::peakBytes()) - before;
    EXPECT_GT(peak, decoded);
    EXPECT_LT(peak, decoded * 27 / 10) << "peak " << peak << " bytes";
}

} // namespace
} // namespace PdfRender
