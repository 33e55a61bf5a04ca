// The one UTF-8/UTF-16 converter, as the Core runtime (Core::String) and the
// platform layer (its text and printing names) reach it: both must give the
// same units for the same bytes, ill-formed ones included.
#include "unicode/Utf8.h"

#include "Core/String.h"
#include "text/Utf16.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace CommonTests {
namespace {

constexpr char16_t kFffd = 0xFFFD;

struct Utf8Case {
    const char* what;
    std::string_view utf8;
    std::u16string utf16;
};

// Each maximal subpart of an ill-formed sequence is one U+FFFD: a lead byte
// with the continuation bytes that may still follow it, or else a byte alone.
const Utf8Case kUtf8Cases[] = {
    {"truncated before an ASCII letter",
     "\xE2\x82"
     "A",
     {kFffd, u'A'}},
    {"truncated at the end, 2 of 3", "\xE2\x82", {kFffd}},
    {"truncated at the end, 3 of 4", "\xF0\x9F\x98", {kFffd}},
    {"truncated before ASCII, 3 of 4",
     "\xF0\x9F\x98"
     "A",
     {kFffd, u'A'}},
    {"truncated lead alone", "\xC3", {kFffd}},
    {"truncated, then a new lead", "\xE2\x82\xC3\xA9", {kFffd, u'\u00E9'}},
    {"overlong 2-byte", "\xC0\xAF", {kFffd, kFffd}},
    {"overlong 3-byte", "\xE0\x80\xAF", {kFffd, kFffd, kFffd}},
    {"overlong 4-byte", "\xF0\x80\x80\xAF", {kFffd, kFffd, kFffd, kFffd}},
    {"surrogate D800 encoded", "\xED\xA0\x80", {kFffd, kFffd, kFffd}},
    {"surrogate DFFF encoded", "\xED\xBF\xBF", {kFffd, kFffd, kFffd}},
    {"above U+10FFFF after F4", "\xF4\x90\x80\x80", {kFffd, kFffd, kFffd, kFffd}},
    {"lead F5", "\xF5\x80\x80\x80", {kFffd, kFffd, kFffd, kFffd}},
    {"5-byte form", "\xF8\x88\x80\x80\x80", {kFffd, kFffd, kFffd, kFffd, kFffd}},
    {"lone continuation", "\x80", {kFffd}},
    {"lone continuation between letters",
     "A\xBF"
     "B",
     {u'A', kFffd, u'B'}},
    {"two lone continuations", "\x80\xBF", {kFffd, kFffd}},
    {"bytes FE FF", "\xFE\xFF", {kFffd, kFffd}},
    // The example of the Unicode Standard, section 3.9 (U+FFFD substitution
    // of maximal subparts).
    {"standard's example",
     "a\xF1\x80\x80\xE1\x80\xC2"
     "b\x80"
     "c\x80\xBF"
     "d",
     {u'a', kFffd, kFffd, kFffd, u'b', kFffd, u'c', kFffd, kFffd, u'd'}},
    // Well-formed limits stay as they are.
    {"U+10FFFF", "\xF4\x8F\xBF\xBF", {char16_t{0xDBFF}, char16_t{0xDFFF}}},
    {"U+FFFD itself", "\xEF\xBF\xBD", {kFffd}},
    {"U+D7FF below the surrogates", "\xED\x9F\xBF", {char16_t{0xD7FF}}},
    {"U+0080 shortest 2-byte", "\xC2\x80", {char16_t{0x80}}},
};

TEST(UnicodeTest, Utf8ToUtf16ReplacesEachMaximalSubpartOnceOnEveryPath) {
    for (const Utf8Case& c : kUtf8Cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Plenzo::Unicode::utf16FromUtf8(c.utf8), c.utf16);
        EXPECT_EQ(Core::String::fromUtf8(c.utf8).str(), c.utf16);
        EXPECT_EQ(Gdiplus::detail::utf16FromUtf8(c.utf8), c.utf16);
        // The NUL-terminated constructor of String decodes the same way.
        const std::string terminated(c.utf8);
        EXPECT_EQ(Core::String(terminated.c_str()).str(), c.utf16);
    }
}

struct Utf16Case {
    const char* what;
    std::u16string utf16;
    std::string utf8;
};

const std::string kFffdUtf8 = "\xEF\xBF\xBD";

const Utf16Case kUtf16Cases[] = {
    {"lone high surrogate", {char16_t{0xD800}}, kFffdUtf8},
    {"lone low surrogate", {char16_t{0xDC00}}, kFffdUtf8},
    {"high before a letter", {char16_t{0xD83D}, u'A'}, kFffdUtf8 + "A"},
    {"high at the end", {u'A', char16_t{0xD83D}}, "A" + kFffdUtf8},
    {"pair in the wrong order", {char16_t{0xDE00}, char16_t{0xD83D}}, kFffdUtf8 + kFffdUtf8},
    {"two highs, then a low",
     {char16_t{0xD83D}, char16_t{0xD83D}, char16_t{0xDE00}},
     kFffdUtf8 + "\xF0\x9F\x98\x80"},
    {"a pair", {char16_t{0xD83D}, char16_t{0xDE00}}, "\xF0\x9F\x98\x80"},
    {"last of the BMP", {char16_t{0xFFFF}}, "\xEF\xBF\xBF"},
    {"two-byte letter", {u'\u00E9'}, "\xC3\xA9"},
};

TEST(UnicodeTest, Utf16ToUtf8ReplacesLoneSurrogatesOnEveryPath) {
    for (const Utf16Case& c : kUtf16Cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Plenzo::Unicode::utf8FromUtf16(c.utf16), c.utf8);
        EXPECT_EQ(Core::String(c.utf16).toUtf8(), c.utf8);
        EXPECT_EQ(Gdiplus::detail::utf8FromUtf16(c.utf16), c.utf8);
        EXPECT_EQ(Gdiplus::detail::utf8FromUtf16(c.utf16.c_str()), c.utf8);
    }
    EXPECT_EQ(Gdiplus::detail::utf8FromUtf16(static_cast<const char16_t*>(nullptr)), "");
}

TEST(UnicodeTest, WellFormedTextRoundTrips) {
    const std::u16string text = u"Ab\u00E9\u4E2D\U0001F600\U0010FFFF";
    const std::string utf8 = Plenzo::Unicode::utf8FromUtf16(text);
    EXPECT_EQ(utf8.size(), 2u + 2u + 3u + 4u + 4u);
    EXPECT_EQ(Plenzo::Unicode::utf16FromUtf8(utf8), text);
    EXPECT_EQ(Core::String::fromUtf8(utf8).toUtf8(), utf8);
}

} // namespace
} // namespace CommonTests
