// Images in ICC-based color spaces: the client's cached row conversion gives
// the bytes Poppler's own getRGBLine gives, for every pixel, on a first draw
// (colors new to the table) and a second (colors answered by the table).
#include "IccRowTransform.h"
#include "ImageDecoding.h"
#include "PopplerSession.h"

#include "PdfWriter.h"

#include "GfxState.h"
#include "OutputDev.h"
#include "PDFDoc.h"
#include "Stream.h"
#include "goo/GooString.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace PdfRender {
namespace {

struct ProfileCase {
    const char* name;
    int comps;
    // The profile, made with lcms.
    cmsHPROFILE (*make)();
};

cmsHPROFILE adobeLikeRgb() {
    // A matrix-shaper profile other than sRGB: with an optimised transform
    // lcms rounds some channels of it one step away from the unoptimised one.
    cmsCIExyY white;
    cmsWhitePointFromTemp(&white, 6504);
    const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(gamma);
    return profile;
}

cmsHPROFILE gray18() {
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 1.8);
    cmsHPROFILE profile = cmsCreateGrayProfile(cmsD50_xyY(), gamma);
    cmsFreeToneCurve(gamma);
    return profile;
}

// A press profile (a table-based CMYK one) as Ghostscript installs it.
cmsHPROFILE ghostscriptCmyk() {
    return cmsOpenProfileFromFile("/usr/share/color/icc/ghostscript/default_cmyk.icc", "r");
}

cmsHPROFILE builtinSrgb() {
    return cmsCreate_sRGBProfile();
}

std::string profileBytes(cmsHPROFILE profile) {
    if (profile == nullptr) {
        ADD_FAILURE() << "no profile";
        return {};
    }
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::string bytes(size, '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

// Samples that reach every value of each channel and many combinations,
// with runs of repeated colors.
std::string imageSamples(int width, int height, int comps) {
    std::string samples;
    std::uint32_t state = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            state = state * 1103515245u + 12345u;
            for (int c = 0; c < comps; ++c) {
                const int v =
                    (x % 8 == 0) ? (x + 37 * c + y) : static_cast<int>(state >> (8 * c + 3));
                samples += static_cast<char>(v & 255);
            }
        }
    }
    return samples;
}

// A page drawing the image twice in an ICCBased color space of `profile`.
std::string iccImageDocument(const std::string& profile, int comps, int width, int height) {
    Samples::PdfWriter w;
    const int catalog = w.reserve();
    const int pages = w.reserve();
    const int page = w.reserve();
    const char* alternate = comps == 1 ? "/DeviceGray" : comps == 3 ? "/DeviceRGB" : "/DeviceCMYK";
    const int icc = w.stream("/N " + std::to_string(comps) + " /Alternate " + alternate, profile);
    const int image =
        w.stream("/Type /XObject /Subtype /Image /Width " + std::to_string(width) + " /Height " +
                     std::to_string(height) + " /ColorSpace [/ICCBased " + std::to_string(icc) +
                     " 0 R] /BitsPerComponent 8",
                 imageSamples(width, height, comps));
    const int contents =
        w.stream("", "q 100 0 0 100 0 0 cm /Im0 Do Q q 100 0 0 100 100 0 cm /Im0 Do Q");
    w.object("<< /Type /Page /Parent " + std::to_string(pages) +
                 " 0 R /MediaBox [0 0 200 100] /Resources << /XObject << /Im0 " +
                 std::to_string(image) + " 0 R >> >> /Contents " + std::to_string(contents) +
                 " 0 R >>",
             page);
    w.object("<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>", pages);
    w.object("<< /Type /Catalog /Pages " + std::to_string(pages) + " 0 R >>", catalog);
    return w.finish(catalog);
}

// Decodes every image both ways and keeps the counts of the comparison.
class CompareDev : public OutputDev {
public:
    bool upsideDown() override { return true; }
    bool useDrawChar() override { return false; }
    bool interpretType3Chars() override { return false; }

    void drawImage(GfxState* state, Object*, Stream* str, int width, int height,
                   GfxImageColorMap* colorMap, bool, const int*, bool) override {
        ++images;
        IccRowTransform* icc = iccRowTransformFor(*colorMap, *state);
        tookNewPath = tookNewPath && icc != nullptr;
        const std::size_t before = icc != nullptr ? icc->transformedPixels() : 0;
        std::optional<DecodedImage> ours =
            decodeImage(str, width, height, colorMap, nullptr, state);
        ASSERT_TRUE(ours);
        if (icc != nullptr) {
            transformedPerDraw.push_back(icc->transformedPixels() - before);
        }
        ImageStream stream(str, width, colorMap->getNumPixelComps(), colorMap->getBits());
        stream.reset();
        std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * 3);
        for (int y = 0; y < height; ++y) {
            unsigned char* line = stream.getLine();
            ASSERT_NE(line, nullptr);
            colorMap->getRGBLine(line, rgb.data(), width);
            const std::uint8_t* row = ours->pixels.ptr() + static_cast<std::size_t>(y) * width * 4;
            for (int x = 0; x < width; ++x) {
                ++pixels;
                if (row[4 * x + 2] != rgb[3 * x] || row[4 * x + 1] != rgb[3 * x + 1] ||
                    row[4 * x] != rgb[3 * x + 2]) {
                    ++differing;
                }
            }
        }
        stream.close();
    }

    int images = 0;
    bool tookNewPath = true;
    std::size_t pixels = 0;
    std::size_t differing = 0;
    std::vector<std::size_t> transformedPerDraw;
};

class IccRowTransformTest : public testing::TestWithParam<ProfileCase> {};

TEST_P(IccRowTransformTest, RowsMatchPopplersConversionByteForByte) {
    const ProfileCase& c = GetParam();
    constexpr int kWidth = 300;
    constexpr int kHeight = 200;
    const std::string path = testing::TempDir() + "icc-" + c.name + ".pdf";
    {
        std::ofstream file(path, std::ios::binary);
        file << iccImageDocument(profileBytes(c.make()), c.comps, kWidth, kHeight);
    }
    PopplerSession session;
    PDFDoc doc(std::make_unique<GooString>(path.c_str()));
    ASSERT_TRUE(doc.isOk());
    CompareDev dev;
    doc.displayPage(&dev, 1, 72, 72, 0, true, false, false);

    ASSERT_EQ(dev.images, 2);
    EXPECT_TRUE(dev.tookNewPath);
    EXPECT_EQ(dev.pixels, std::size_t{2} * kWidth * kHeight);
    EXPECT_EQ(dev.differing, 0u);
    ASSERT_EQ(dev.transformedPerDraw.size(), 2u);
    // The second draw of the same colors is mostly answered from the table
    // (only colors whose slots later colors took go to lcms again); gray
    // entirely, from the 256 values converted with the transform.
    if (c.comps > 1) {
        EXPECT_GT(dev.transformedPerDraw[0], 0u);
        EXPECT_LT(dev.transformedPerDraw[1] * 4, dev.transformedPerDraw[0]);
    } else {
        EXPECT_EQ(dev.transformedPerDraw[0] + dev.transformedPerDraw[1], 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, IccRowTransformTest,
    testing::Values(ProfileCase{"rgb22", 3, adobeLikeRgb}, ProfileCase{"srgb", 3, builtinSrgb},
                    ProfileCase{"gray18", 1, gray18}, ProfileCase{"cmyk", 4, ghostscriptCmyk}),
    [](const testing::TestParamInfo<ProfileCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace PdfRender
