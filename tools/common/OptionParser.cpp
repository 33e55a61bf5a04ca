/*
 * Walks the arguments once from left to right, looks up options in the caller's table and hands
 * them, like the operands, to the caller's handlers. A handler's empty string means success, and a
 * message ends the walk with false. Handlers run as their argument is met, so what came before a
 * mistake stays applied.
 */
#include "OptionParser.h"

#include "NumberText.h"

namespace Tools {

namespace {

const Option* find(const CommandLineSyntax& syntax, std::string_view name) {
    for (const Option& option : syntax.options) {
        for (const std::string_view spelling : option.names) {
            if (spelling == name) {
                return &option;
            }
        }
    }
    return nullptr;
}

bool isOptionName(std::string_view argument) {
    return argument.size() > 1 && argument[0] == '-';
}

std::string needsMessage(const Option& option, std::string_view name) {
    std::string_view needs = option.needs;
    if (needs.empty()) {
        needs = option.value == OptionValue::Number ? "a number" : "a value";
    }
    return "option " + std::string(name) + " needs " + std::string(needs);
}

} // namespace

bool parseCommandLine(int argc, const char* const* argv, const CommandLineSyntax& syntax,
                      std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view name = argv[i];
        if (!isOptionName(name)) {
            error =
                syntax.operand ? syntax.operand(name) : "unexpected argument " + std::string(name);
            if (!error.empty()) {
                return false;
            }
            continue;
        }
        // "--all" is looked up as "-all", and messages use that shorter name. A bare "--" is kept
        // whole by the size test.
        if (syntax.dashes == DashStyle::OneOrTwo && name.size() > 2 && name[1] == '-') {
            name.remove_prefix(1);
        }
        const Option* option = find(syntax, name);
        if (option == nullptr) {
            error = "unknown option " + std::string(name);
            return false;
        }
        OptionArgument argument{name, {}, 0.0};
        if (option->value != OptionValue::None) {
            if (i + 1 >= argc) {
                error = needsMessage(*option, name);
                return false;
            }
            // The next argument is taken unexamined, so a value may begin with a dash, as negative
            // numbers do.
            argument.text = argv[++i];
            if (option->value == OptionValue::Number &&
                !readNumber(argument.text, argument.number)) {
                error = needsMessage(*option, name);
                return false;
            }
        }
        // Success also clears error. With no arguments the loop does not run, and error keeps what
        // the caller had in it.
        error = option->apply(argument);
        if (!error.empty()) {
            return false;
        }
        if (option->endsCommandLine) {
            return true;
        }
    }
    return true;
}

std::string badValue(const OptionArgument& argument) {
    return "bad value '" + std::string(argument.text) + "' for " + std::string(argument.name);
}

} // namespace Tools
