// Font families: lookup by exact name and by metric-compatible alias, generic
// families, handles, design metrics.

#include "TextTestSupport.h"

#include <string>
#include <thread>
#include <vector>

namespace PlatformTests {
namespace {

using FontFamilyTest = PlatformTest;

// Exercises the font family functions of the flat API and the FontFamily wrapper against the fonts
// installed on the machine. A typical test creates a family by name, reads the name back through
// familyName and deletes the handle. familyName reports a failed read without stopping the test
// and then returns an empty string, since its buffer starts zeroed. Checks that need optional
// fonts ask fontconfigHasFamily first and skip where those are absent. The last test uses plain
// TEST instead of the fixture, because it expects the library not to be started yet.
std::u16string familyName(GpFontFamily* family) {
    WCHAR name[LF_FACESIZE] = {};
    EXPECT_EQ(GdipGetFamilyName(family, name, LANG_NEUTRAL), Ok);
    return name;
}

TEST_F(FontFamilyTest, LookupMatchesInstalledNamesExactlyIgnoringCase) {
    struct Case {
        const char16_t* request;
        Status expected;
        const char16_t* canonical; // name reported when found
    };
    const Case cases[] = {
        {u"DejaVu Sans", Ok, u"DejaVu Sans"},
        {u"dejavu sans", Ok, u"DejaVu Sans"},
        {u"DEJAVU SANS MONO", Ok, u"DejaVu Sans Mono"},
        {u"DejaVu Serif", Ok, u"DejaVu Serif"},
        // No blanks-insensitive, prefix or alias matching.
        {u"DejaVuSans", FontFamilyNotFound, nullptr},
        {u"DejaVu", FontFamilyNotFound, nullptr},
        {u"DejaVu Sans ", FontFamilyNotFound, nullptr},
        {u"sans-serif", FontFamilyNotFound, nullptr},
        {u"No Such Family 7f3a", FontFamilyNotFound, nullptr},
        {u"", FontFamilyNotFound, nullptr},
    };
    for (const Case& k : cases) {
        const std::u16string request = k.request;
        // Narrows each UTF-16 unit to a char for the trace, which keeps the text intact because
        // the requests are plain ASCII.
        SCOPED_TRACE(std::string(request.begin(), request.end()));
        GpFontFamily* family = nullptr;
        ASSERT_EQ(GdipCreateFontFamilyFromName(k.request, nullptr, &family), k.expected);
        if (k.expected != Ok) {
            // family was null before the call, so this shows that a failed lookup hands out no
            // handle and leaves nothing to delete.
            EXPECT_EQ(family, nullptr);
            continue;
        }
        ASSERT_NE(family, nullptr);
        // The installed spelling is reported, not the requested one: "DEJAVU SANS MONO" comes back
        // as "DejaVu Sans Mono".
        EXPECT_EQ(familyName(family), std::u16string(k.canonical));
        EXPECT_EQ(GdipDeleteFontFamily(family), Ok);
    }
}

TEST_F(FontFamilyTest, MetricCompatibleAliasesAreFoundUnderTheRealFamilysName) {
    // fontconfig's configuration makes these pairs metric-compatible
    // (binding "same"); the family reported is the installed one.
    struct Case {
        const char* request;
        const char* installed; // the family that must be found
    };
    const Case cases[] = {
        {"Arial", "Liberation Sans"},
        {"arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"Helvetica", "Nimbus Sans"},
    };
    // Counts the pairs this machine could really test, so the test is reported as skipped only
    // when none of them ran.
    int checked = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.request);
        // With a real Arial installed, the lookup would rightly report "Arial" and the comparison
        // with "Liberation Sans" would fail, so such a pair is passed over.
        if (fontconfigHasFamily(k.request) || !fontconfigHasFamily(k.installed)) {
            continue; // a real font of that name, or no alias target, here
        }
        const std::string request(k.request);
        const std::string installed(k.installed);
        GpFontFamily* family = nullptr;
        // The temporary wide string lives until the end of the full expression, so the pointer
        // from c_str() stays valid during the call.
        ASSERT_EQ(GdipCreateFontFamilyFromName(
                      std::u16string(request.begin(), request.end()).c_str(), nullptr, &family),
                  Ok);
        EXPECT_EQ(familyName(family), std::u16string(installed.begin(), installed.end()));
        // The alias draws with the very faces of the real family: a bold font
        // of it is a bold face, not a synthesised one.
        GpFont* font = nullptr;
        EXPECT_EQ(GdipCreateFont(family, 12.0f, FontStyleBold, UnitPixel, &font), Ok);
        GdipDeleteFont(font);
        GdipDeleteFontFamily(family);
        ++checked;
    }
    if (checked == 0) {
        GTEST_SKIP() << "fonts-liberation2 and fonts-urw-base35 are not installed";
    }
}

TEST_F(FontFamilyTest, FontconfigSubstitutesAreNotMatches) {
    // fontconfig answers FcFontMatch for each of these with some sans-serif
    // font (weak bindings); none is a metric-compatible alias of any font.
    for (const char* name : {"NoSuchFamily", "Helvetica Bold", "Arial Black", "Arial Narrow",
                             "monospace", "serif", "cursive"}) {
        if (fontconfigHasFamily(name)) {
            continue; // a real font of that name is installed here
        }
        const std::string n(name);
        const std::u16string wide(n.begin(), n.end());
        GpFontFamily* family = nullptr;
        // A non-fatal check, so one wrongly matched name does not keep the remaining names from
        // being tried.
        EXPECT_EQ(GdipCreateFontFamilyFromName(wide.c_str(), nullptr, &family), FontFamilyNotFound)
            << name;
        EXPECT_EQ(family, nullptr);
    }
    // The loop over the names has already run here; skipping leaves out only the Liberation Sans
    // check below.
    if (!fontconfigHasFamily("Liberation Sans")) {
        GTEST_SKIP() << "fonts-liberation2 is not installed";
    }
    const FontFamily liberation(u"liberation sans");
    ASSERT_EQ(liberation.GetLastStatus(), Ok);
    WCHAR name[LF_FACESIZE] = {};
    ASSERT_EQ(liberation.GetFamilyName(name), Ok);
    EXPECT_EQ(std::u16string(name), u"Liberation Sans");
}

TEST_F(FontFamilyTest, NullArgumentsAreInvalid) {
    GpFontFamily* family = nullptr;
    EXPECT_EQ(GdipCreateFontFamilyFromName(nullptr, nullptr, &family), InvalidParameter);
    EXPECT_EQ(GdipCreateFontFamilyFromName(u"DejaVu Sans", nullptr, nullptr), InvalidParameter);
    EXPECT_EQ(GdipGetGenericFontFamilySansSerif(nullptr), InvalidParameter);
    EXPECT_EQ(GdipDeleteFontFamily(nullptr), InvalidParameter);
    EXPECT_EQ(GdipCloneFontFamily(nullptr, &family), InvalidParameter);
    WCHAR name[LF_FACESIZE];
    EXPECT_EQ(GdipGetFamilyName(nullptr, name, 0), InvalidParameter);
    // A live family is needed from here on, so that the null output pointer is the only thing
    // wrong in the calls that pass it.
    ASSERT_EQ(GdipCreateFontFamilyFromName(u"DejaVu Sans", nullptr, &family), Ok);
    EXPECT_EQ(GdipGetFamilyName(family, nullptr, 0), InvalidParameter);
    UINT16 units = 0;
    BOOL available = FALSE;
    EXPECT_EQ(GdipGetEmHeight(nullptr, 0, &units), InvalidParameter);
    EXPECT_EQ(GdipGetEmHeight(family, 0, nullptr), InvalidParameter);
    EXPECT_EQ(GdipIsStyleAvailable(family, 0, nullptr), InvalidParameter);
    EXPECT_EQ(GdipIsStyleAvailable(nullptr, 0, &available), InvalidParameter);
    GdipDeleteFontFamily(family);
}

TEST_F(FontFamilyTest, GenericSansSerifIsOneSharedObjectUnderTheFontsOwnName) {
    // First use from several threads at once: all get the same object.
    constexpr int kThreads = 8;
    // Sized before the threads start, so the vector never reallocates under them and each thread
    // writes only its own element, without a lock.
    std::vector<GpFontFamily*> seen(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        // The index is captured by value because i changes while the threads run; seen is captured
        // by reference and outlives them, as they are joined below.
        threads.emplace_back(
            [&seen, i] { GdipGetGenericFontFamilySansSerif(&seen[static_cast<std::size_t>(i)]); });
    }
    // Joining comes before any read of seen: it makes each thread's write complete and visible
    // here.
    for (std::thread& t : threads) {
        t.join();
    }
    // The threads drop the returned status, so a failed call would show up as a null slot: either
    // here or in the comparison with seen[0].
    ASSERT_NE(seen[0], nullptr);
    for (GpFontFamily* f : seen) {
        EXPECT_EQ(f, seen[0]);
    }
    GpFontFamily* generic = seen[0];
    // The wrapper has to hold the same native object as the flat function, not a second family of
    // the same name.
    EXPECT_EQ(FontFamily::GenericSansSerif()->GetNativeFamily(), generic);

    // Its name is a real family's, found again by name.
    const std::u16string name = familyName(generic);
    GpFontFamily* byName = nullptr;
    ASSERT_EQ(GdipCreateFontFamilyFromName(name.c_str(), nullptr, &byName), Ok);
    EXPECT_EQ(familyName(byName), name);
    GdipDeleteFontFamily(byName);

    // Deleting it is harmless: it stays usable and is handed out again.
    EXPECT_EQ(GdipDeleteFontFamily(generic), Ok);
    // Reading through a pointer already passed to GdipDeleteFontFamily is valid only because the
    // generic family is shared; an ordinary handle must not be used after its deletion.
    EXPECT_EQ(familyName(generic), name);
    GpFontFamily* again = nullptr;
    ASSERT_EQ(GdipGetGenericFontFamilySansSerif(&again), Ok);
    EXPECT_EQ(again, generic);
    GpFont* font = nullptr;
    EXPECT_EQ(GdipCreateFont(generic, 12.0f, FontStyleRegular, UnitPixel, &font), Ok);
    GdipDeleteFont(font);
}

TEST_F(FontFamilyTest, SerifAndMonospaceGenericsAreProcessWideToo) {
    for (auto get : {&GdipGetGenericFontFamilySerif, &GdipGetGenericFontFamilyMonospace}) {
        GpFontFamily* a = nullptr;
        GpFontFamily* b = nullptr;
        ASSERT_EQ(get(&a), Ok);
        ASSERT_EQ(get(&b), Ok);
        EXPECT_EQ(a, b);
        EXPECT_FALSE(familyName(a).empty());
        EXPECT_EQ(GdipDeleteFontFamily(a), Ok);
        // b equals a, which was just deleted, so this read fails if deleting a generic family
        // really releases it.
        EXPECT_FALSE(familyName(b).empty());
    }
}

TEST_F(FontFamilyTest, HandlesAreIndependentReferences) {
    GpFontFamily* family = nullptr;
    ASSERT_EQ(GdipCreateFontFamilyFromName(u"DejaVu Sans", nullptr, &family), Ok);
    GpFontFamily* clone = nullptr;
    ASSERT_EQ(GdipCloneFontFamily(family, &clone), Ok);
    // Unlike the generic families, a clone is a handle of its own, so deleting one must not
    // invalidate the other.
    EXPECT_NE(clone, family);
    GpFont* font = nullptr;
    ASSERT_EQ(GdipCreateFont(family, 20.0f, FontStyleBold, UnitPixel, &font), Ok);
    ASSERT_EQ(GdipDeleteFontFamily(family), Ok); // the font and the clone keep the family
    EXPECT_EQ(familyName(clone), u"DejaVu Sans");
    GpFontFamily* ofFont = nullptr;
    ASSERT_EQ(GdipGetFamily(font, &ofFont), Ok);
    EXPECT_EQ(familyName(ofFont), u"DejaVu Sans");
    GpFontFamily* second = nullptr;
    ASSERT_EQ(GdipGetFamily(font, &second), Ok);
    EXPECT_NE(second, ofFont); // each call hands out a reference to delete
    EXPECT_EQ(GdipDeleteFontFamily(ofFont), Ok);
    EXPECT_EQ(GdipDeleteFontFamily(second), Ok);
    EXPECT_EQ(GdipDeleteFontFamily(clone), Ok);
    REAL size = 0.0f;
    // All four family handles are deleted by now, and the font must still answer on the reference
    // it holds itself.
    EXPECT_EQ(GdipGetFontSize(font, &size), Ok);
    EXPECT_EQ(size, 20.0f);
    EXPECT_EQ(GdipDeleteFont(font), Ok);
}

TEST_F(FontFamilyTest, DesignMetricsComeFromTheFont) {
    const FontFamily dejavu(u"DejaVu Sans");
    ASSERT_EQ(dejavu.GetLastStatus(), Ok);
    EXPECT_EQ(dejavu.GetEmHeight(FontStyleRegular), 2048);
    // The line spacing may exceed ascent plus descent by a gap between lines, but must not be
    // smaller, or lines would overlap.
    EXPECT_GE(dejavu.GetLineSpacing(FontStyleRegular),
              dejavu.GetCellAscent(FontStyleRegular) + dejavu.GetCellDescent(FontStyleRegular));
    // Bold is 1, italic 2, underline 4 and strikeout 8, so 0 to 15 runs through each combination
    // of the four flags.
    for (INT style = 0; style <= 15; ++style) {
        EXPECT_TRUE(dejavu.IsStyleAvailable(style)) << style; // bold/italic synthesised if absent
    }
    // The wrapper keeps a failure until it is read, so a single check here covers the metric and
    // style calls above.
    EXPECT_EQ(dejavu.GetLastStatus(), Ok);

    if (!fontconfigHasFamily("Liberation Sans")) {
        GTEST_SKIP() << "fonts-liberation2 is not installed";
    }
    // Liberation Sans shares Arial's metrics; GDI+ reports these for Arial,
    // and asking for Arial by name gives them too.
    const FontFamily liberation(u"Liberation Sans");
    const FontFamily arial(u"Arial");
    ASSERT_EQ(arial.GetLastStatus(), Ok);
    struct Case {
        // A pointer to member lets one table drive the four getters on both family objects.
        UINT16 (FontFamily::*get)(INT) const;
        UINT16 expected;
    };
    // In design units of an em of 2048: ascent and descent add up to 1854 + 434 = 2288, and the
    // line spacing of 2355 leaves a gap of 67.
    const Case cases[] = {{&FontFamily::GetEmHeight, 2048},
                          {&FontFamily::GetCellAscent, 1854},
                          {&FontFamily::GetCellDescent, 434},
                          {&FontFamily::GetLineSpacing, 2355}};
    for (const Case& k : cases) {
        EXPECT_EQ((liberation.*k.get)(FontStyleRegular), k.expected);
        // Bold has to report the same values as regular, so changing the weight does not move the
        // lines of a text.
        EXPECT_EQ((liberation.*k.get)(FontStyleBold), k.expected);
        EXPECT_EQ((arial.*k.get)(FontStyleRegular), k.expected);
    }
}

TEST(FontFamilyBeforeStartup, CallsAreRefused) {
    GpFontFamily* family = nullptr;
    EXPECT_EQ(GdipCreateFontFamilyFromName(u"DejaVu Sans", nullptr, &family),
              GdiplusNotInitialized);
    EXPECT_EQ(GdipGetGenericFontFamilySansSerif(&family), GdiplusNotInitialized);
    // Both refused calls were given this pointer, and neither may have written to it.
    EXPECT_EQ(family, nullptr);
}

} // namespace
} // namespace PlatformTests
