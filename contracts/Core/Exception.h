#pragma once

#include "Core/String.h"
#include "Core/VariantArray.h"

#include <exception>
#include <string>

namespace Core {

// Base of the runtime's exceptions, thrown by value. Carries a message number
// with its arguments (or none) and the source location of the throw site.
// Every throw site records its location, has the exception logged, then
// throws; Core::raise does all three so that no site writes them by hand.
class ORVANE_API Exception : public std::exception {
public:
    Exception();
    explicit Exception(int messageNumber);
    Exception(int messageNumber, const VariantArray& arguments);
    Exception(const Exception&);
    Exception& operator=(const Exception&);
    ~Exception() override;

    void initCodeLocation(const char* sourceUnit, int line);
    // Writes the exception, with its location, to the log as an error.
    void logError() const;

    int getMessageNumber() const noexcept { return messageNumber; }
    const VariantArray& getArguments() const noexcept { return arguments; }
    const String& getSourceUnit() const noexcept { return sourceUnit; }
    int getLine() const noexcept { return line; }
    // The message text with its arguments filled in.
    virtual String getMessage() const;
    const char* what() const noexcept override;

    // Text of the calling thread's last system error (errno).
    static String getLastSystemError();

private:
    int messageNumber = 0;
    VariantArray arguments;
    String sourceUnit;
    int line = 0;
    mutable std::string whatText;
};

// An empty SmartPtr was dereferenced or a required object was missing.
class ORVANE_API NullPointerException : public Exception {
public:
    NullPointerException();
    String getMessage() const override;
};

// A value outside every case of a switch table, or an operation that this
// implementation does not support.
class ORVANE_API UnreacheableCodeException : public Exception {
public:
    UnreacheableCodeException();
    String getMessage() const override;
};

// Records the throw site on e, logs it and throws it.
template <class E> [[noreturn]] void raise(E e, const char* sourceUnit, int line) {
    e.initCodeLocation(sourceUnit, line);
    e.logError();
    throw e;
}

} // namespace Core
