// The heap the client holds while it draws a large image reduced to a small
// footprint, counted through the replaceable global allocation functions: the
// image is resampled as its rows are decoded, so that neither the decoded
// image nor anything near its size is ever allocated, whatever kind of image
// it is and however it is placed.
#include "DocumentRenderer.h"
#include "PopplerSession.h"
#include "RenderOptions.h"

#include "PdfWriter.h"

#include "platform/Gdiplus.h"
#include "support/CountingAllocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace PdfRender {
namespace {

constexpr int kSide = 1200;

struct LargeImage {
    const char* name;
    const char* placement; // the cm that puts the image on the 100 x 100 pt page
    bool stencil;          // a one-bit image mask instead of RGB samples
    bool softMask;         // RGB with a soft mask of half its size
};

std::string rgbSamples() {
    std::string samples;
    samples.reserve(std::size_t{3} * kSide * kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            samples += static_cast<char>(x);
            samples += static_cast<char>(y);
            samples += static_cast<char>(x ^ y);
        }
    }
    return samples;
}

std::string bitSamples(int side) {
    std::string samples;
    const int rowBytes = (side + 7) / 8;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < rowBytes; ++x) {
            samples += static_cast<char>((x + y) % 3 == 0 ? 0xF0 : 0x3C);
        }
    }
    return samples;
}

std::string graySamples(int side) {
    std::string samples;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            samples += static_cast<char>((x * 7 + y) & 0xFF);
        }
    }
    return samples;
}

// A 100 x 100 pt page drawing one kSide x kSide image.
std::string largeImageDocument(const LargeImage& kind) {
    Samples::PdfWriter w;
    const int catalog = w.reserve();
    const int pages = w.reserve();
    const int page = w.reserve();
    const std::string size =
        "/Width " + std::to_string(kSide) + " /Height " + std::to_string(kSide);
    int image = 0;
    if (kind.stencil) {
        image = w.stream("/Type /XObject /Subtype /Image " + size +
                             " /ImageMask true /BitsPerComponent 1",
                         bitSamples(kSide));
    } else {
        std::string mask;
        if (kind.softMask) {
            const int half = kSide / 2;
            const int smask = w.stream(
                "/Type /XObject /Subtype /Image /Width " + std::to_string(half) + " /Height " +
                    std::to_string(half) + " /ColorSpace /DeviceGray /BitsPerComponent 8",
                graySamples(half));
            mask = " /SMask " + std::to_string(smask) + " 0 R";
        }
        image = w.stream("/Type /XObject /Subtype /Image " + size +
                             " /ColorSpace /DeviceRGB /BitsPerComponent 8" + mask,
                         rgbSamples());
    }
    const int contents =
        w.stream("", std::string("q 0.2 0.4 0.8 rg ") + kind.placement + " cm /Im0 Do Q");
    w.object("<< /Type /Page /Parent " + std::to_string(pages) +
                 " 0 R /MediaBox [0 0 100 100] /Resources << /XObject << /Im0 " +
                 std::to_string(image) + " 0 R >> >> /Contents " + std::to_string(contents) +
                 " 0 R >>",
             page);
    w.object("<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>", pages);
    w.object("<< /Type /Catalog /Pages " + std::to_string(pages) + " 0 R >>", catalog);
    return w.finish(catalog);
}

class ImageMemory : public testing::TestWithParam<LargeImage> {};

TEST_P(ImageMemory, AReducedImageIsNeverHeldWhole) {
    const LargeImage& kind = GetParam();
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &input, nullptr), Gdiplus::Ok);
    const std::string path = testing::TempDir() + "large-image-" + kind.name + ".pdf";
    {
        std::ofstream file(path, std::ios::binary);
        file << largeImageDocument(kind);
    }
    RenderOptions options;
    options.input = path;
    options.outputRoot = testing::TempDir() + "large-image-" + kind.name;
    options.resolutionX = options.resolutionY = 72.0;
    options.quiet = true;
    Reporter reporter(options);
    PopplerSession session;
    namespace heap = TestSupport::CountingAllocator;
    const auto before = static_cast<long long>(heap::liveBytes());
    heap::resetPeak();
    heap::resetLargest();
    EXPECT_EQ(renderDocument(options, session, reporter), 0);
    Gdiplus::GdiplusShutdown(token);
    EXPECT_TRUE(std::filesystem::exists(options.outputRoot + "-1.png"));

    // Decoded whole the image takes 4 bytes a pixel; resampled as its rows
    // come, the client holds a few source rows and the 100 x 100 result
    // (and a soft mask, at a byte a pixel of its own size), and Poppler its
    // stream buffers and the page's 100 x 100 surface.
    const long long decoded = 4LL * kSide * kSide;
    const long long peak = static_cast<long long>(heap::peakBytes()) - before;
    EXPECT_LT(peak, decoded / 8) << "peak " << peak << " bytes";
    RecordProperty("peak", std::to_string(peak));
    EXPECT_LT(static_cast<long long>(heap::largestAllocation()), decoded / 8);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ImageMemory,
    testing::Values(LargeImage{"rgb", "100 0 0 100 0 0", false, false},
                    LargeImage{"upside-down", "100 0 0 -100 0 100", false, false},
                    LargeImage{"mirrored-and-cut", "-150 0 0 80 120 10", false, false},
                    LargeImage{"stencil", "100 0 0 100 0 0", true, false},
                    LargeImage{"soft-masked", "100 0 0 100 0 0", false, true}),
    [](const testing::TestParamInfo<LargeImage>& param) {
        std::string name = param.param.name;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

} // namespace
} // namespace PdfRender
