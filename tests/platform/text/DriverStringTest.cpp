// GdipDrawDriverString: where glyphs land, which glyphs, and how they are painted.

#include "TextTestSupport.h"

#include <cmath>
#include <limits>
#include <thread>

namespace platform_test {
namespace {

constexpr REAL kEm = 30.0f;
constexpr double kEmD = kEm;
// DejaVu Sans design values (units per em 2048): cap height 1493, 'H' left
// side bearing 201.
constexpr double kCapHeightEm = 1493.0 / 2048.0;
constexpr double kHLeftBearingEm = 201.0 / 2048.0;

class DriverStringTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        family = std::make_unique<FontFamily>(u"DejaVu Sans");
        ASSERT_EQ(family->GetLastStatus(), Ok) << "fonts-dejavu-core must be installed";
        font = std::make_unique<Font>(family.get(), kEm, FontStyleRegular, UnitPixel);
        ASSERT_EQ(font->GetLastStatus(), Ok);
        file = FontFile::find("DejaVu Sans");
        ASSERT_TRUE(file.has_value());
    }

    Status draw(Canvas& c, const std::u16string& text, const std::vector<PointF>& at,
                INT flags = DriverStringOptionsCmapLookup, ARGB color = kBlack,
                const Matrix* matrix = nullptr, const Font* f = nullptr) {
        SolidBrush brush{Color(color)};
        return c.graphics->DrawDriverString(
            reinterpret_cast<const UINT16*>(text.data()), static_cast<INT>(text.size()),
            f != nullptr ? f : font.get(), &brush, at.data(), flags, matrix);
    }

    std::unique_ptr<FontFamily> family;
    std::unique_ptr<Font> font;
    std::optional<FontFile> file;
};

TEST_F(DriverStringTest, HSitsOnTheBaselineAtItsOrigin) {
    Canvas c(100, 60);
    ASSERT_EQ(draw(c, u"H", {PointF(20, 40)}), Ok);
    writePng(c.bitmap->GetNativeBitmap(), "text-H-at-20-40");
    const InkBox box = inkBox(Pixels(*c.bitmap));
    ASSERT_FALSE(box.empty());
    // A flat-bottomed glyph inks the rows above the baseline only.
    EXPECT_EQ(box.bottom, 39);
    const double top = 40.0 - kCapHeightEm * kEmD;
    EXPECT_NEAR(box.top, top, 1.0);
    EXPECT_NEAR(box.left, 20.0 + kHLeftBearingEm * kEmD, 1.0);
}

} // namespace
} // namespace platform_test
