// The shared reader of the tools' command lines, on a small table of its
// own: switches, text and number values, the two dash styles, missing and
// refused values, unknown options and operands.
#include "OptionParser.h"
#include "NumberText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ToolsTests {
namespace {

// What the table below records of a command line.
struct Seen {
    bool all = false;
    std::string name;
    std::vector<double> numbers;
    std::vector<std::string> operands;
    bool help = false;
};

// Builds a table whose handlers write into seen by reference, so seen must outlive the returned
// syntax. A handler answers with an empty string to accept and with a message to refuse, and that
// message becomes the parser's error.
Tools::CommandLineSyntax syntaxFor(Seen& seen, Tools::DashStyle dashes) {
    using Tools::OptionArgument;
    using Tools::OptionValue;
    Tools::CommandLineSyntax syntax;
    syntax.dashes = dashes;
    // -size refuses whatever it is given, which makes both its texts testable: "WxH" completes the
    // message for a missing value, and badValue reports a present one.
    syntax.options = {
        Tools::switchOn({"-all", "-a"}, seen.all),
        {{"-name"},
         OptionValue::Text,
         [&seen](const OptionArgument& a) {
             seen.name = std::string(a.text);
             return std::string();
         }},
        {{"-n"},
         OptionValue::Number,
         [&seen](const OptionArgument& a) {
             // The parser has already turned the text into a number, so "-3" arrives as -3.0 and
             // is refused here, whereas "abc" does not reach this handler.
             if (a.number < 0.0) {
                 return "option " + std::string(a.name) + " needs a positive number";
             }
             seen.numbers.push_back(a.number);
             return std::string();
         }},
        {{"-size"},
         OptionValue::Text,
         [](const OptionArgument& a) { return Tools::badValue(a); },
         "WxH"},
        {{"-help"},
         OptionValue::None,
         [&seen](const OptionArgument&) {
             // The true after this handler ends the command line: parsing returns success at once.
             seen.help = true;
             return std::string();
         },
         {},
         true},
    };
    syntax.operand = [&seen](std::string_view operand) {
        if (operand == "refused") {
            return std::string("refused operand");
        }
        seen.operands.emplace_back(operand);
        return std::string();
    };
    return syntax;
}

bool parse(const std::vector<const char*>& args, Seen& seen, std::string& error,
           Tools::DashStyle dashes = Tools::DashStyle::OneOrTwo) {
    // "tool" fills argv[0] because parseCommandLine starts at index 1.
    std::vector<const char*> argv{"tool"};
    argv.insert(argv.end(), args.begin(), args.end());
    return Tools::parseCommandLine(static_cast<int>(argv.size()), argv.data(),
                                   syntaxFor(seen, dashes), error);
}

TEST(OptionParser, AppliesOptionsAndOperandsInOrder) {
    Seen seen;
    std::string error;
    // -name consumes the -n behind it. Had that -n been read as an option, it would have taken "-"
    // as its value and failed with "needs a number".
    ASSERT_TRUE(
        parse({"in", "-a", "-n", "2.5", "-name", "-n", "-", "-n", "+4", "out"}, seen, error))
        << error;
    EXPECT_TRUE(seen.all);
    // A value is the next argument whatever it looks like.
    EXPECT_EQ(seen.name, "-n");
    EXPECT_EQ(seen.numbers, (std::vector<double>{2.5, 4.0}));
    // A lone "-" is too short to be an option name, so it goes to the operand handler, in its
    // place between in and out.
    EXPECT_EQ(seen.operands, (std::vector<std::string>{"in", "-", "out"}));
    EXPECT_TRUE(error.empty());
}

TEST(OptionParser, DashStylesDecideWhichSpellingsAreKnown) {
    struct Case {
        const char* argument;
        Tools::DashStyle dashes;
        bool known;
    };
    // OneOrTwo drops one dash of a leading pair: --all is looked up as -all, but ---all as --all,
    // which the table lacks. AsWritten looks up --all unchanged.
    const Case cases[] = {
        {"-all", Tools::DashStyle::OneOrTwo, true},  {"--all", Tools::DashStyle::OneOrTwo, true},
        {"--a", Tools::DashStyle::OneOrTwo, true},   {"---all", Tools::DashStyle::OneOrTwo, false},
        {"-all", Tools::DashStyle::AsWritten, true}, {"--all", Tools::DashStyle::AsWritten, false},
    };
    for (const Case& c : cases) {
        Seen seen;
        std::string error;
        EXPECT_EQ(parse({c.argument}, seen, error, c.dashes), c.known) << c.argument;
        EXPECT_EQ(seen.all, c.known) << c.argument;
        if (!c.known) {
            // rfind from position 0 can match only at the start, so a result of 0 makes this a
            // prefix test.
            EXPECT_EQ(error.rfind("unknown option -", 0), 0u) << error;
        }
    }
}

TEST(OptionParser, MistakesStopTheReadingWithTheirMessage) {
    struct Case {
        std::vector<const char*> args;
        const char* message;
    };
    // For -n a missing value and an unreadable one give the same text, since needsMessage serves
    // both. Messages name the option as it was looked up, so --name is reported as -name.
    const Case cases[] = {
        {{"-name"}, "option -name needs a value"},
        {{"--name"}, "option -name needs a value"},
        {{"-n"}, "option -n needs a number"},
        {{"-n", "abc"}, "option -n needs a number"},
        {{"-n", ""}, "option -n needs a number"},
        {{"-n", "1.5x"}, "option -n needs a number"},
        {{"-n", " 1"}, "option -n needs a number"},
        {{"-n", "inf"}, "option -n needs a number"},
        {{"-n", "1e999"}, "option -n needs a number"},
        {{"-n", "-3"}, "option -n needs a positive number"},
        {{"-size"}, "option -size needs WxH"},
        {{"-size", "7"}, "bad value '7' for -size"},
        {{"-size", ""}, "bad value '' for -size"},
        {{"-bogus", "-a"}, "unknown option -bogus"},
        {{"--bogus"}, "unknown option -bogus"},
        {{"-A"}, "unknown option -A"},
        {{"refused", "-a"}, "refused operand"},
    };
    for (const Case& c : cases) {
        // The rows with -a behind the mistake, -bogus and refused, are those where seen.all would
        // turn true if reading went on.
        Seen seen;
        std::string error;
        EXPECT_FALSE(parse(c.args, seen, error)) << c.message;
        EXPECT_EQ(error, c.message);
        // Nothing after the mistake is applied.
        EXPECT_FALSE(seen.all) << c.message;
    }
}

TEST(OptionParser, AnOptionThatEndsTheCommandLineLeavesTheRestUnread) {
    Seen seen;
    std::string error;
    // --help returns before -bogus is looked up and before the last -n is found without its
    // number, while the 1 read earlier stays applied.
    ASSERT_TRUE(parse({"-n", "1", "--help", "-bogus", "-n"}, seen, error)) << error;
    EXPECT_TRUE(seen.help);
    EXPECT_EQ(seen.numbers, (std::vector<double>{1.0}));
    // A mistake before it still counts.
    Seen before;
    EXPECT_FALSE(parse({"-bogus", "-help"}, before, error));
    EXPECT_FALSE(before.help);
}

TEST(NumberText, WholeArgumentsOnly) {
    struct Case {
        const char* text;
        bool number;
        double value;
    };
    // "0x10" fails because from_chars reads the 0 and stops at the x; "+-1" keeps its plus, which
    // from_chars refuses.
    const Case cases[] = {
        {"150", true, 150.0}, {"+2", true, 2.0}, {"-1.5", true, -1.5}, {"1e2", true, 100.0},
        {".5", true, 0.5},    {"", false, 0},    {"+", false, 0},      {"+-1", false, 0},
        {"abc", false, 0},    {"1x", false, 0},  {" 1", false, 0},     {"1 ", false, 0},
        {"inf", false, 0},    {"nan", false, 0}, {"1e999", false, 0},  {"0x10", false, 0},
    };
    for (const Case& c : cases) {
        // No row has the value -7, so finding it again shows that a refused text leaves the
        // variable untouched.
        double value = -7.0;
        EXPECT_EQ(Tools::readNumber(c.text, value), c.number) << c.text;
        EXPECT_EQ(value, c.number ? c.value : -7.0) << c.text;
    }
    double ranged = 0.0;
    // Both limits belong to the range, and ranged keeps the 4800 of this call through the two
    // refusals after it.
    EXPECT_TRUE(Tools::readNumber("4800", 1.0, 4800.0, ranged));
    EXPECT_FALSE(Tools::readNumber("4800.5", 1.0, 4800.0, ranged));
    EXPECT_FALSE(Tools::readNumber("0.99", 1.0, 4800.0, ranged));
    EXPECT_EQ(ranged, 4800.0);
}

TEST(NumberText, IntegersWithinTheirBounds) {
    struct Case {
        const char* text;
        bool integer;
        int value;
    };
    // 10000 and -2 lie one outside the bounds, 3.0 and 3e1 stop the integer reading at the point
    // and the e, and 2147483648 is one more than a 32-bit int holds.
    const Case cases[] = {
        {"3", true, 3},           {"+9999", true, 9999},
        {"-1", true, -1},         {"10000", false, 0},
        {"-2", false, 0},         {"3.0", false, 0},
        {"3e1", false, 0},        {"", false, 0},
        {"2147483648", false, 0}, {"99999999999999999999", false, 0},
    };
    for (const Case& c : cases) {
        int value = -7;
        EXPECT_EQ(Tools::readInteger(c.text, -1, 9999, value), c.integer) << c.text;
        EXPECT_EQ(value, c.integer ? c.value : -7) << c.text;
    }
}

} // namespace
} // namespace ToolsTests
