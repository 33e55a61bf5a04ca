/*
 * Exercises Core::String, mostly by looping over tables of inputs and expected results. Narrow
 * literals are decoded from UTF-8 into UTF-16 code units, and every index, count and length in the
 * tables refers to those units, not to bytes or whole characters. Results are mostly compared
 * after converting back with toUtf8(); where the exact units matter, str() is compared instead.
 * Mutating methods get a new String for every row, so one row cannot affect the next.
 */
#include "Core/String.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Core::String;

namespace {

// One search: from is the index where it starts, and expected is the index of the match counted
// from the beginning of the text, or -1 for none.
struct FindCase {
    const char* text;
    const char* what;
    int from;
    int expected;
};

TEST(StringTest, FindTable) {
    // Empty search text matches at the start index itself up to and including the length: in
    // "hello" 5 gives 5, but 6 gives -1. A negative start counts as 0, so -4 still finds "h" at 0.
    // The "aaa" row starts inside an earlier possible match and must report 1.
    const FindCase cases[] = {
        {"hello world", "o", 0, 4},
        {"hello world", "o", 5, 7},
        {"hello world", "o", 8, -1},
        {"hello world", "world", 0, 6},
        {"hello", "hello!", 0, -1},
        {"hello", "", 0, 0},
        {"hello", "", 3, 3},
        {"hello", "", 5, 5},
        {"hello", "", 6, -1},
        {"hello", "h", -4, 0},
        {"", "", 0, 0},
        {"", "a", 0, -1},
        {"aaa", "aa", 1, 1},
        {"abc", "c", 2, 2},
        {"abc", "c", 3, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(String(c.text).find(String(c.what), c.from), c.expected)
            << "'" << c.text << "'.find('" << c.what << "', " << c.from << ")";
    }
}

// A requested range that may lie partly or wholly outside the text; expected is the part that
// overlaps it.
struct SubStringCase {
    int start;
    int count;
    const char* expected;
};

TEST(StringTest, SubStringClampsToTheText) {
    const String text("abcdef");
    // A negative count means up to the end. A negative start uses up part of the count: -2 with 4
    // covers positions -2 to 1, of which 0 and 1 exist, giving "ab", while -10 with 3 ends before
    // the text begins. The rows with 2147483647 and the smallest int guard the arithmetic, because
    // start + count would overflow an int there.
    const SubStringCase cases[] = {
        {0, -1, "abcdef"},
        {2, -1, "cdef"},
        {2, 3, "cde"},
        {4, 10, "ef"},
        {6, 1, ""},
        {7, 2, ""},
        {-2, 4, "ab"},
        {-10, 3, ""},
        {3, 0, ""},
        {0, 6, "abcdef"},
        {1, 2147483647, "bcdef"},
        {-2147483647 - 1, -1, "abcdef"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text.subString(c.start, c.count).toUtf8(), c.expected)
            << "subString(" << c.start << ", " << c.count << ")";
    }
}

TEST(StringTest, TrimRemovesUnicodeWhiteSpaceAtBothEnds) {
    struct Case {
        std::u16string in;
        std::u16string out;
    };
    // White space inside the text stays, as in "a b", and text made of nothing else becomes empty.
    // The third row puts characters from several Unicode blocks at both ends, so a trim that knew
    // just the ASCII ones would fail.
    const Case cases[] = {
        {u"  a b  ", u"a b"},
        {u"\t\r\n\v\fx\t", u"x"},
        {u"\u00A0\u2000\u200A\u3000word\u2028\u2029\u202F\u205F\u1680\u0085", u"word"},
        {u"   ", u""},
        {u"", u""},
        {u"\u200Bx\u200B", u"\u200Bx\u200B"}, // zero-width space is not white space
    };
    for (const auto& c : cases) {
        String s(c.in);
        // trim() edits the string in place and returns a reference to that same object, so the
        // addresses must match; returning a copy would fail here.
        EXPECT_EQ(&s.trim(), &s);
        EXPECT_EQ(s.str(), c.out);
    }
}

TEST(StringTest, IsSpaceCoversBmpWhiteSpaceOnly) {
    // U+2000 to U+200A is a contiguous run of spaces, sampled here at both ends and in the middle.
    // The cast in the message prints the code as a number, since many of these characters are
    // invisible.
    for (char16_t c :
         {u'\t', u'\n', u'\v', u'\f', u'\r', u' ', u'\u0085', u'\u00A0', u'\u1680', u'\u2000',
          u'\u2005', u'\u200A', u'\u2028', u'\u2029', u'\u202F', u'\u205F', u'\u3000'}) {
        EXPECT_TRUE(String::isSpace(c)) << static_cast<int>(c);
    }
    // Near misses: U+200B directly follows the last space of the run above, and U+FEFF and U+2060
    // are invisible without being white space. The zero character must not count either.
    for (char16_t c : {u'a', u'0', u'\0', u'\u200B', u'\u00AD', u'\uFEFF', u'\u2060', u'_'}) {
        EXPECT_FALSE(String::isSpace(c)) << static_cast<int>(c);
    }
}

TEST(StringTest, ReplaceAllIsLeftToRightAndNonOverlapping) {
    struct Case {
        const char* text;
        const char* what;
        const char* with;
        const char* expected;
    };
    // The search resumes after the inserted text, so replacing "x" by "xx" in "xx" gives "xxxx"
    // and ends. In "aaa" the match at 0 takes two letters and leaves one, hence "ba" and not "ab".
    // An empty search text changes nothing.
    const Case cases[] = {
        {"a.b.c", ".", "::", "a::b::c"}, {"aaaa", "aa", "b", "bb"}, {"aaa", "aa", "b", "ba"},
        {"abc", "", "x", "abc"},         {"abc", "abc", "", ""},    {"abc", "d", "x", "abc"},
        {"xx", "x", "xx", "xxxx"},       {"", "a", "b", ""},
    };
    for (const auto& c : cases) {
        String s(c.text);
        s.replaceAll(String(c.what), String(c.with));
        EXPECT_EQ(s.toUtf8(), c.expected) << c.text << " / " << c.what << " -> " << c.with;
    }
}

TEST(StringTest, InsertClampsTheIndex) {
    struct Case {
        int index;
        const char* expected;
    };
    // Index 3 equals the length and appends. Anything beyond it, such as 4, also appends, and a
    // negative index inserts at the front.
    const Case cases[] = {{0, "XYabc"}, {1, "aXYbc"}, {3, "abcXY"}, {4, "abcXY"}, {-1, "XYabc"}};
    for (const auto& c : cases) {
        String s("abc");
        s.insert(c.index, String("XY"));
        EXPECT_EQ(s.toUtf8(), c.expected) << c.index;
    }
}

TEST(StringTest, CompareIsOrdinalAndCompareNoCaseFoldsLatin1) {
    // Just the sign of the result is promised, so the checks test for less, greater or zero and
    // not for a particular number. A string that is a prefix of another sorts before it.
    EXPECT_EQ(String("abc").compare(String("abc")), 0);
    EXPECT_LT(String("abc").compare(String("abd")), 0);
    EXPECT_GT(String("b").compare(String("abc")), 0);
    EXPECT_LT(String("ab").compare(String("abc")), 0);
    EXPECT_NE(String("ABC").compare(String("abc")), 0);

    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // In "Straße" the first four letters match, then ß (U+00DF) is compared with a plain s and is
    // greater, hence 1. The partner of ÿ is U+0178, outside Latin-1, so adding or subtracting 0x20
    // cannot find it. That same shift would wrongly pair × (U+00D7) with ÷ (U+00F7).
    const Case cases[] = {
        {"Image/PNG", "image/png", 0},
        {"ÄÖÜ ÉÈ Ç Ø Þ", "äöü éè ç ø þ", 0},
        {"ÿ", "Ÿ", 0},
        {"Straße", "STRASSE", 1}, // no length-changing folds
        {"abc", "ABD", -1},
        {"abcd", "ABC", 1},
        {"×", "÷", -1}, // multiplication and division signs are not a case pair
        {"", "", 0},
        {"", "a", -1},
    };
    for (const auto& c : cases) {
        const int result = String(c.a).compareNoCase(String(c.b));
        // Reduces the result to -1, 0 or 1: for a result of 7 this is 1 - 0, for -7 it is 0 - 1.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
    }
}

TEST(StringTest, CaseMappingTable) {
    struct Case {
        const char* upper;
        const char* lower;
    };
    // Every row must map both ways, so a letter that does not survive the round trip has no place
    // here. Greek final sigma is such a letter: its capital is Σ, whose lowercase is the ordinary
    // σ.
    const Case cases[] = {
        {"HELLO, WORLD 123", "hello, world 123"},
        {"ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ", "àáâãäåæçèéêëìíîïðñòóôõöøùúûüýþ"},
        {"ĀĂĄĆČĎĐĘĚĞĦĲŁŃŇŊŐŒŘŚŠŢŤŦŮŰŲŴŶŹŻŽ", "āăąćčďđęěğħĳłńňŋőœřśšţťŧůűųŵŷźżž"},
        {"ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ", "αβγδεζηθικλμνξοπρστυφχψω"},
        {"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯЁЂЏ", "абвгдежзийклмнопрстуфхцчшщъыьэюяёђџ"},
        {"ＡＢＣ", "ａｂｃ"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(String(c.upper).toLower().toUtf8(), c.lower);
        EXPECT_EQ(String(c.lower).toUpper().toUtf8(), c.upper);
        EXPECT_EQ(String(c.upper).compareNoCase(String(c.lower)), 0) << c.upper;
    }
    // Letters without a simple partner stay as they are.
    EXPECT_EQ(String("ß×÷µ").toLower().toUtf8(), "ß×÷µ");
    // The micro sign is checked for toLower alone, because Unicode does give it an uppercase form,
    // a Greek capital outside Latin-1.
    EXPECT_EQ(String("ß×÷").toUpper().toUtf8(), "ß×÷");
    // toLower makes a new string.
    const String original("ABC");
    EXPECT_EQ(original.toLower().toUtf8(), "abc");
    EXPECT_EQ(original.toUtf8(), "ABC");
}

TEST(StringTest, CharacterClasses) {
    // Includes the first and last capitals of the Latin-1 block, U+00C0 and U+00DE, where an
    // off-by-one range check would show.
    for (char16_t c : {u'A', u'Z', u'\u00C0', u'\u00DE', u'\u0100', u'\u0391', u'\u0410'}) {
        EXPECT_TRUE(String::isUpper(c)) << static_cast<int>(c);
    }
    // U+00D7 is the multiplication sign in the middle of the Latin-1 capitals, and U+00DF comes
    // right after the last of them. U+4E00 is a letter without case, so it is not uppercase.
    for (char16_t c : {u'a', u'z', u'0', u' ', u'\u00D7', u'\u00DF', u'\u00E0', u'\u4E00'}) {
        EXPECT_FALSE(String::isUpper(c)) << static_cast<int>(c);
    }
    // Letters of scripts without case count too, here Hebrew, Chinese and Korean, and so does the
    // fullwidth digit U+FF11.
    for (char16_t c : {u'a', u'Z', u'0', u'9', u'\u00AA', u'\u00C0', u'\u00FF', u'\u0101',
                       u'\u03B1', u'\u0436', u'\u05D0', u'\u4E2D', u'\uAC00', u'\uFF11'}) {
        EXPECT_TRUE(String::isAlfaNumeric(c)) << static_cast<int>(c);
    }
    // U+00D7 and U+00F7 lie between Latin-1 letters and have to be excluded one by one. The
    // underscore does not count, unlike in identifier rules.
    for (char16_t c : {u' ', u'_', u'-', u'.', u'\u00A0', u'\u00D7', u'\u00F7', u'\u00BF',
                       u'\u2000', u'\u3000', u'\uFFFD'}) {
        EXPECT_FALSE(String::isAlfaNumeric(c)) << static_cast<int>(c);
    }
}

TEST(StringTest, Utf8RoundTripIncludingSurrogatePairs) {
    // A, e acute, euro sign (3 bytes), G clef (4 bytes, a surrogate pair), CJK.
    const std::string utf8 = "A\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E\xE4\xB8\xAD";
    const String s(utf8.c_str());
    // Five characters make six units, because the G clef takes two. The 13 bytes of the input play
    // no part in the length.
    ASSERT_EQ(s.length(), 6);
    EXPECT_EQ(s.charAt(0), u'A');
    EXPECT_EQ(s.charAt(1), u'\u00E9');
    EXPECT_EQ(s.charAt(2), u'\u20AC');
    // The clef is U+1D11E. Subtracting 0x10000 leaves 0xD11E; its upper bits, 0x34, are added to
    // 0xD800 and its lower ten, 0x11E, to 0xDC00, which gives 0xD834 and 0xDD1E.
    EXPECT_EQ(s.charAt(3), 0xD834);
    EXPECT_EQ(s.charAt(4), 0xDD1E);
    EXPECT_EQ(s.charAt(5), u'\u4E2D');
    // Reading just past the end or before the start yields 0 instead of failing, so callers can
    // look ahead without a bounds check.
    EXPECT_EQ(s.charAt(6), 0);
    EXPECT_EQ(s.charAt(-1), 0);
    EXPECT_EQ(s.toUtf8(), utf8);
    EXPECT_EQ(String::fromUtf8(utf8), s);

    // Highest and lowest code points of each length.
    const std::string edges = "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80"
                              "\xF4\x8F\xBF\xBF";
    // Seven code points become nine units: U+10000 turns into D800 DC00 and U+10FFFF into DBFF
    // DFFF. U+FFFF is a noncharacter but still valid UTF-8, so it must pass unchanged.
    EXPECT_EQ(String::fromUtf8(edges).str(),
              (std::u16string{0x7F, 0x80, 0x7FF, 0x800, 0xFFFF, 0xD800, 0xDC00, 0xDBFF, 0xDFFF}));
    EXPECT_EQ(String::fromUtf8(edges).toUtf8(), edges);
}

TEST(StringTest, InvalidUtf8BecomesReplacementCharacters) {
    struct Case {
        std::string in;
        std::u16string out;
    };
    // A truncated but so far valid start of a sequence becomes one replacement: E2 82 gives a
    // single U+FFFD, and the z after it is kept. Where the second byte can never follow the first,
    // as in E0 80 or ED A0, every byte is replaced separately.
    const Case cases[] = {
        {"a\x80z", u"a\uFFFDz"},                           // stray continuation byte
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                     // overlong '/'
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},           // overlong three-byte form
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},           // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
        {"\xE2\x82", u"\uFFFD"},                           // truncated at the end
        {"\xE2\x82z", u"\uFFFDz"},                         // truncated before an ASCII byte
        {"\xF0\x9D\x84", u"\uFFFD"},                       // truncated four-byte form
        {"\xFF\xFE", u"\uFFFD\uFFFD"},                     // bytes that never occur
    };
    for (const auto& c : cases) {
        EXPECT_EQ(String::fromUtf8(c.in).str(), c.out);
    }
}

TEST(StringTest, LoneSurrogatesBecomeReplacementInUtf8) {
    const std::u16string lone{u'a', static_cast<char16_t>(0xD800), u'b',
                              static_cast<char16_t>(0xDC00)};
    // The literal is split because a hex escape takes in every hex digit that follows: written in
    // one piece, the letter b would become part of \xBD.
    EXPECT_EQ(String(lone).toUtf8(), "a\xEF\xBF\xBD"
                                     "b\xEF\xBF\xBD");
}

TEST(StringTest, ConstructionAndAppending) {
    // The casts choose the overload, since a bare nullptr would fit both pointer types. A null
    // pointer gives an empty string.
    EXPECT_TRUE(String(static_cast<const char*>(nullptr)).empty());
    EXPECT_TRUE(String(static_cast<const char16_t*>(nullptr)).empty());
    EXPECT_EQ(String(u"abcdef", 3).toUtf8(), "abc");
    // A length of -1 means up to the terminating zero, while the 3 above cuts the text short.
    EXPECT_EQ(String(u"abc", -1).toUtf8(), "abc");
    String s("x");
    s += u'y';
    s += String("z");
    EXPECT_EQ(s.toUtf8(), "xyz");
    EXPECT_EQ((String("a") + String("b")).toUtf8(), "ab");
    EXPECT_LT(String("a"), String("b"));
}

} // namespace
