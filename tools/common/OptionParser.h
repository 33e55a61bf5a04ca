#pragma once
// One command-line reader for the tools: each tool describes its options in
// a table (names, whether a value follows, what the option does) and the
// reader walks the arguments, so that every tool finds values, refuses
// unknown options and reports missing values the same way.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Tools {

// What follows an option's name.
enum class OptionValue {
    None,   // a switch
    Text,   // the next argument, whatever it holds
    Number, // the next argument, which must be a finite number
};

// An option as it was met on the command line.
struct OptionArgument {
    std::string_view name; // the table's spelling of the name used
    std::string_view text; // the value (empty for a switch)
    double number = 0.0;   // the value, for OptionValue::Number
};

// Applies an option; returns the message of a refused value, or an empty
// string when the value is accepted.
using OptionAction = std::function<std::string(const OptionArgument&)>;

struct Option {
    std::vector<std::string_view> names;
    OptionValue value = OptionValue::None;
    OptionAction apply;
    // The end of "option NAME needs ..." when the value is missing (or, for
    // a number, is not one); empty: "a value", or "a number".
    std::string_view needs = {};
    // The command line ends here: what follows is not read (a request for
    // help is answered whatever else was written).
    bool endsCommandLine = false;
};

// How long option names are spelled.
enum class DashStyle {
    AsWritten, // only the table's spellings ("--dpi")
    OneOrTwo,  // pdftocairo's: "--name" is read as "-name"
};

struct CommandLineSyntax {
    std::vector<Option> options;
    DashStyle dashes = DashStyle::AsWritten;
    // Receives every argument that is not an option (a lone "-" is one);
    // returns a message to refuse it.
    std::function<std::string(std::string_view)> operand;
};

// Reads argv[1] to argv[argc - 1]. A mistake (an unknown option, a missing
// or refused value, a refused operand) stops the reading: false, with a
// one-line message in error.
bool parseCommandLine(int argc, const char* const* argv, const CommandLineSyntax& syntax,
                      std::string& error);

// A switch that sets target to value.
template <typename T> Option setter(std::vector<std::string_view> names, T& target, T value) {
    return {std::move(names), OptionValue::None, [&target, value](const OptionArgument&) {
                target = value;
                return std::string();
            }};
}

// A switch that turns target on.
inline Option switchOn(std::vector<std::string_view> names, bool& target) {
    return setter(std::move(names), target, true);
}

// pdftocairo's message for a refused value: "bad value 'V' for NAME".
std::string badValue(const OptionArgument& argument);

} // namespace Tools
