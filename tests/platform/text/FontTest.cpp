// Fonts: argument checks, properties, and the wrapper classes' behaviour.

#include "TextTestSupport.h"

#include <cmath>
#include <limits>

namespace PlatformTests {
namespace {

// Checks what GdipCreateFont accepts, which properties a font keeps, and how the Font wrapper
// reports failures and falls back to another family. The fixture creates a DejaVu Sans family
// after the base class has set up and deletes it before the base class tears down, so the handle
// is used only between the two. Two tests call the flat functions on that family; the other two
// build Font and FontFamily objects by name and read their stored status.
class FontTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // A fatal failure here makes GoogleTest skip the test body but still run TearDown, with
        // family left null.
        ASSERT_EQ(GdipCreateFontFamilyFromName(u"DejaVu Sans", nullptr, &family), Ok);
    }
    void TearDown() override {
        GdipDeleteFontFamily(family);
        PlatformTest::TearDown();
    }
    GpFontFamily* family = nullptr;
};

TEST_F(FontTest, CreateFontChecksSizeUnitAndStyle) {
    const REAL inf = std::numeric_limits<REAL>::infinity();
    // NaN compares false with everything, so a test such as size <= 0 alone would let it through;
    // it needs a row of its own.
    const REAL nan = std::numeric_limits<REAL>::quiet_NaN();
    struct Case {
        REAL size;
        INT style;
        INT unit;
        Status expected;
    };
    // Each refused row differs from an accepted one in a single argument, so a failure points at
    // that argument. Bold italic, underline and strikeout add up to 3 + 4 + 8 = 15, the largest
    // valid style; 16 is the first bit beyond it.
    const Case cases[] = {
        {12.0f, FontStyleRegular, UnitPixel, Ok},
        {0.001f, FontStyleRegular, UnitPixel, Ok},
        {12.0f, FontStyleRegular, UnitWorld, Ok},
        {12.0f, FontStyleRegular, UnitPoint, Ok},
        {12.0f, FontStyleRegular, UnitInch, Ok},
        {12.0f, FontStyleRegular, UnitDocument, Ok},
        {12.0f, FontStyleRegular, UnitMillimeter, Ok},
        {12.0f, FontStyleRegular, UnitDisplay, InvalidParameter},
        {12.0f, FontStyleRegular, 7, InvalidParameter},
        {12.0f, FontStyleRegular, -1, InvalidParameter},
        {0.0f, FontStyleRegular, UnitPixel, InvalidParameter},
        {-3.0f, FontStyleRegular, UnitPixel, InvalidParameter},
        {nan, FontStyleRegular, UnitPixel, InvalidParameter},
        {inf, FontStyleRegular, UnitPixel, InvalidParameter},
        {12.0f, FontStyleBoldItalic | FontStyleUnderline | FontStyleStrikeout, UnitPixel, Ok},
        {12.0f, 16, UnitPixel, InvalidParameter},
    };
    for (const Case& k : cases) {
        GpFont* font = nullptr;
        EXPECT_EQ(GdipCreateFont(family, k.size, k.style, k.unit, &font), k.expected)
            << k.size << " style " << k.style << " unit " << k.unit;
        // A handle must come back exactly when the call succeeds, so callers never get a font
        // along with an error.
        EXPECT_EQ(font != nullptr, k.expected == Ok);
        if (font != nullptr) {
            GdipDeleteFont(font);
        }
    }
    GpFont* font = nullptr;
    EXPECT_EQ(GdipCreateFont(nullptr, 12.0f, 0, UnitPixel, &font), InvalidParameter);
    EXPECT_EQ(GdipCreateFont(family, 12.0f, 0, UnitPixel, nullptr), InvalidParameter);
}

TEST_F(FontTest, PropertiesRoundTripAndSurviveCloning) {
    for (INT style = 0; style <= 15; ++style) {
        GpFont* font = nullptr;
        ASSERT_EQ(GdipCreateFont(family, 17.5f, style, UnitPoint, &font), Ok);
        GpFont* clone = nullptr;
        ASSERT_EQ(GdipCloneFont(font, &clone), Ok);
        // The original goes before anything is read, so the clone must hold the properties without
        // relying on it.
        ASSERT_EQ(GdipDeleteFont(font), Ok);
        // The starting values differ from the expected ones, so an output the getter never writes
        // is noticed.
        INT gotStyle = -1;
        REAL size = 0.0f;
        Unit unit = UnitWorld;
        EXPECT_EQ(GdipGetFontStyle(clone, &gotStyle), Ok);
        EXPECT_EQ(GdipGetFontSize(clone, &size), Ok);
        EXPECT_EQ(GdipGetFontUnit(clone, &unit), Ok);
        EXPECT_EQ(gotStyle, style);
        EXPECT_EQ(size, 17.5f);
        EXPECT_EQ(unit, UnitPoint);
        EXPECT_EQ(GdipDeleteFont(clone), Ok);
    }
    INT style = 0;
    EXPECT_EQ(GdipGetFontStyle(nullptr, &style), InvalidParameter);
    EXPECT_EQ(GdipDeleteFont(nullptr), InvalidParameter);
    // TearDown still deletes the handle in family, so this refused call must leave the variable as
    // it is.
    EXPECT_EQ(GdipGetFamily(nullptr, &family), InvalidParameter);
}

TEST_F(FontTest, WrapperByNameFallsBackToTheGenericFamily) {
    // Which font serves as the generic sans-serif depends on the machine, so its name is read at
    // run time instead of being written into the table.
    WCHAR generic[LF_FACESIZE] = {};
    ASSERT_EQ(FontFamily::GenericSansSerif()->GetFamilyName(generic), Ok);
    struct Case {
        const char16_t* request;
        REAL size;
        Status status;
        const char16_t* family; // NULL: the generic family
    };
    const Case cases[] = {
        {u"DejaVu Sans Mono", 12.0f, Ok, u"DejaVu Sans Mono"},
        {u"dejavu serif", 12.0f, Ok, u"DejaVu Serif"},
        {u"No Such Family 7f3a", 12.0f, Ok, nullptr},
        {u"Helvetica Bold", 12.0f, Ok, nullptr},
        {u"DejaVu Sans", 0.0f, InvalidParameter, nullptr}, // refused by the generic too
    };
    for (const Case& k : cases) {
        const Font font(k.request, k.size, FontStyleBold, UnitPixel);
        EXPECT_EQ(font.GetLastStatus(), k.status);
        EXPECT_EQ(font.IsAvailable() != FALSE, k.status == Ok);
        // A font that was refused has no family or properties to compare.
        if (k.status != Ok) {
            continue;
        }
        FontFamily of;
        ASSERT_EQ(font.GetFamily(&of), Ok);
        WCHAR name[LF_FACESIZE] = {};
        ASSERT_EQ(of.GetFamilyName(name), Ok);
        // A null entry stands for the fallback: "Helvetica Bold" is not split into a family and a
        // style, so it ends up with the generic name.
        EXPECT_EQ(std::u16string(name), std::u16string(k.family != nullptr ? k.family : generic));
        EXPECT_EQ(font.GetSize(), k.size);
        EXPECT_EQ(font.GetStyle(), FontStyleBold);
        EXPECT_EQ(font.GetUnit(), UnitPixel);
    }
}

TEST_F(FontTest, WrapperFailuresAreKeptUntilRead) {
    const FontFamily missing(u"No Such Family 7f3a");
    EXPECT_FALSE(missing.IsAvailable());
    EXPECT_EQ(missing.GetLastStatus(), FontFamilyNotFound);
    // Reading the status clears it: the first read returns FontFamilyNotFound, the second Ok. Code
    // that needs the value twice has to store it.
    EXPECT_EQ(missing.GetLastStatus(), Ok);
    const Font onMissing(&missing, 12.0f, FontStyleRegular, UnitPixel);
    // The same answer GdipCreateFont gives for a null family; building from a family object does
    // not fall back to the generic one as building from a name does.
    EXPECT_EQ(onMissing.GetLastStatus(), InvalidParameter);
    const FontFamily dejavu(u"DejaVu Sans");
    const Font display(&dejavu, 12.0f, FontStyleRegular, UnitDisplay);
    EXPECT_EQ(display.GetLastStatus(), InvalidParameter);
    const Font good(&dejavu, 12.0f);
    EXPECT_EQ(good.GetUnit(), UnitPoint); // the SDK's default unit
    // Clone returns a new object that the caller must delete, hence the unique_ptr.
    std::unique_ptr<Font> clone(good.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetSize(), 12.0f);
    EXPECT_EQ(good.GetFamily(nullptr), InvalidParameter);
    // The failed call both returns its status and records it in the object, even though good is
    // const.
    EXPECT_EQ(good.GetLastStatus(), InvalidParameter);
}

} // namespace
} // namespace PlatformTests
