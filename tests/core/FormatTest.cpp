/*
 * Pins down how values become text and text becomes numbers. A format stream collects streamed
 * values, or a whole variant array, as numbered arguments and puts them into the {n} placeholders
 * of its pattern. The tables list the edge cases of placeholders, float output and integer
 * parsing, and each failure prints the input that caused it.
 */
#include "Core/Format.h"
#include "Core/Math.h"
#include "Core/StringFormatStream.h"
#include "Core/VariantArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Core::String;
using Core::StringFormatStream;
using Core::VariantArray;

namespace {

TEST(StringFormatStreamTest, PlaceholdersTakeTheStreamedValuesInOrder) {
    StringFormatStream s(String("'{0}'->'{1}'"));
    s << String("Tray 2") << static_cast<short>(-7);
    EXPECT_EQ(s.getString().toUtf8(), "'Tray 2'->'-7'");
}

// Each pattern gets the same three arguments. A doubled brace yields one literal brace and
// scanning goes on behind it: "{{0}" gives "{0}", while "{{{0}" gives "{" followed by the value
// "x".
TEST(StringFormatStreamTest, PatternTable) {
    struct Case {
        const char* pattern;
        const char* expected;
    };
    // Arguments: "x", 42, 1.5f.
    const Case cases[] = {
        {"{0}{1}{2}", "x421.5"},
        {"{2} {1} {0}", "1.5 42 x"},
        {"{0}-{0}-{0}", "x-x-x"},   // repeated placeholders
        {"{3} stays", "{3} stays"}, // no such argument
        {"{10}", "{10}"},
        {"{}{a}{-1}{ 0}", "{}{a}{-1}{ 0}"}, // not placeholders
        {"{{0}", "{0}"},                    // escaped brace
        {"{{{0}", "{x"},
        {"trailing {", "trailing {"},
        {"{0", "{0"},
        {"no placeholders", "no placeholders"},
        {"", ""},
        {"{99999999999999999999}", "{99999999999999999999}"},
    };
    for (const auto& c : cases) {
        StringFormatStream s{String(c.pattern)};
        // A fresh stream per pattern, because streamed values pile up as further arguments.
        s << String("x") << 42 << 1.5f;
        EXPECT_EQ(s.getString().toUtf8(), c.expected) << c.pattern;
    }
}

TEST(StringFormatStreamTest, ValuesFromAVariantArrayAppendToTheStreamedOnes) {
    StringFormatStream s(String("{0} {1} {2} {3}"));
    // The streamed 1 is argument 0, and the three array elements follow as arguments 1 to 3.
    s << 1 << (VariantArray() << "two" << 3 << String(u"vier"));
    EXPECT_EQ(s.getString().toUtf8(), "1 two 3 vier");
}

TEST(StringFormatStreamTest, FloatsUseTheShortestRoundTripForm) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.1f, "0.1"},
        {1.0f, "1"},
        {-2.5f, "-2.5"},
        {1e20f, "1e+20"},
        {3.4028235e38f, "3.4028235e+38"},
        {1.17549435e-38f, "1.1754944e-38"},
        {0.0f, "0"},
        {123456.7f, "123456.7"},
    };
    for (const auto& c : cases) {
        StringFormatStream s(String("{0}"));
        s << c.value;
        EXPECT_EQ(s.getString().toUtf8(), c.text);
        // Parsing the text back must give exactly the same float, so a form that is too short
        // fails here even if it looks right.
        EXPECT_EQ(std::stof(s.getString().toUtf8()), c.value);
    }
    StringFormatStream nan(String("{0} {1}"));
    nan << std::numeric_limits<float>::quiet_NaN() << -std::numeric_limits<float>::infinity();
    EXPECT_EQ(nan.getString().toUtf8(), "nan -inf");
}

TEST(VariantArrayTest, CollectsValuesOfEachKind) {
    VariantArray a;
    a << String("s") << "utf8 \xC3\xA9" << 7 << 0.25f;
    // A null C string is stored as a value of its own and shows as "(null)"; it is neither skipped
    // nor dereferenced.
    a.add(static_cast<const char*>(nullptr));
    ASSERT_EQ(a.size(), 5);
    EXPECT_EQ(a.toString(0).toUtf8(), "s");
    EXPECT_EQ(a.toString(1).toUtf8(), "utf8 \xC3\xA9");
    EXPECT_EQ(std::get<int>(a.at(2)), 7);
    EXPECT_EQ(a.toString(3).toUtf8(), "0.25");
    EXPECT_EQ(a.toString(4).toUtf8(), "(null)");
    // Five elements have the indexes 0 to 4, so 5 is the first one out of range.
    EXPECT_THROW(a.at(5), std::out_of_range);
}

// Surrounding white space, one sign and leading zeros are accepted; the whole remaining text must
// be digits and the value must fit an int. One beyond either limit is refused, not clamped.
TEST(FormatTest, ParseIntTable) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    const Case cases[] = {
        {"0", true, 0},
        {"42", true, 42},
        {"  7 ", true, 7},
        {"\t-15\n", true, -15},
        {"+3", true, 3},
        {"007", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"-", false, 0},
        {"+", false, 0},
        {"1 2", false, 0},
        {"12a", false, 0},
        {"0x10", false, 0},
        {"1.5", false, 0},
        {"--1", false, 0},
        {"Tray 2", false, 0},
        {"\xD9\xA3", false, 0}, // Arabic-Indic digit three: decimal digits are ASCII only
    };
    for (const auto& c : cases) {
        // A marker value that no table row yields, to show that a failed parse leaves the caller's
        // variable untouched.
        int value = 12345;
        EXPECT_EQ(Core::Format::parseInt(String(c.text), value), c.ok) << "'" << c.text << "'";
        EXPECT_EQ(value, c.ok ? c.value : 12345) << "'" << c.text << "'";
    }
}

TEST(MathTest, SquareRoot) {
    EXPECT_EQ(Core::Math::sqrt(16.0f), 4.0f);
    EXPECT_EQ(Core::Math::sqrt(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(Core::Math::sqrt(2.0f), 1.41421356f);
    // A negative argument gives NaN rather than an exception.
    EXPECT_TRUE(std::isnan(Core::Math::sqrt(-1.0f)));
}

} // namespace
