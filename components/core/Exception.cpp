/*
 * Exceptions that carry a message number and arguments, and build their text only when asked.
 * getMessage() formats the text; logError() adds the number and, once initCodeLocation() has set
 * one, the source location. The two derived classes return fixed text instead of looking up a
 * number.
 */
#include "Core/Exception.h"

#include "Core/Log.h"
#include "Core/SmartPtr.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace Core {

Exception::Exception() = default;

Exception::Exception(int number) : messageNumber(number) {}

Exception::Exception(int number, const VariantArray& args)
    : messageNumber(number), arguments(args) {}

// whatText is a cache of this object's own message; a copy builds its own.
Exception::Exception(const Exception& other)
    : std::exception(other), messageNumber(other.messageNumber), arguments(other.arguments),
      sourceUnit(other.sourceUnit), line(other.line) {}

Exception& Exception::operator=(const Exception& other) {
    if (this != &other) {
        std::exception::operator=(other);
        messageNumber = other.messageNumber;
        arguments = other.arguments;
        sourceUnit = other.sourceUnit;
        line = other.line;
        // Drops the text of the replaced message. Pointers returned earlier by what() become
        // invalid.
        whatText.clear();
    }
    return *this;
}

Exception::~Exception() = default;

void Exception::initCodeLocation(const char* unit, int lineNumber) {
    sourceUnit = String(unit);
    line = lineNumber;
}

void Exception::logError() const {
    String entry(("Exception " + std::to_string(messageNumber) + ": ").c_str());
    entry += getMessage();
    // Without a recorded unit the location is left out, rather than logged as an empty name and a
    // line.
    if (!sourceUnit.empty()) {
        entry += String((" at " + sourceUnit.toUtf8() + ":" + std::to_string(line)).c_str());
    }
    Log::error(entry);
}

String Exception::getMessage() const {
    return String::formatS(messageNumber, arguments);
}

// The pointer refers to whatText, so it lasts until the next what() on this object, an assignment
// to it or its destruction. Building the text can throw, which noexcept would turn into
// termination; hence the fixed fallback.
const char* Exception::what() const noexcept {
    try {
        whatText = getMessage().toUtf8();
        return whatText.c_str();
    } catch (...) {
        return "Core::Exception (its message could not be built)";
    }
}

String Exception::getLastSystemError() {
    // Read errno first, as later calls may change it. Callers must likewise ask before doing other
    // work after the failure.
    const int code = errno;
    char buffer[256];
    // The GNU strerror_r returns the text, which may or may not be in buffer.
    const char* text = strerror_r(code, buffer, sizeof buffer);
    return String(text);
}

NullPointerException::NullPointerException() = default;

String NullPointerException::getMessage() const {
    return String("Null pointer");
}

UnreacheableCodeException::UnreacheableCodeException() = default;

String UnreacheableCodeException::getMessage() const {
    return String("Unreachable code");
}

// Passes on the caller's unit and line instead of its own.
void throwNullPointer(const char* sourceUnit, int line) {
    raise(NullPointerException(), sourceUnit, line);
}

} // namespace Core
