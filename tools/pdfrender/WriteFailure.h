#pragma once

#include <stdexcept>
#include <string>

namespace PdfRender {

// An output that could not be written: the file as the user named it ("-" is
// standard output) and the system's reason. Such a failure ends the run with
// the output exit code, unlike a page that could not be drawn.
class WriteFailure : public std::runtime_error {
public:
    WriteFailure(const std::string& fileName, const std::string& reason)
        : std::runtime_error((fileName == "-" ? std::string("standard output") : fileName) +
                             ": cannot be written: " + reason) {}
};

// The text of an errno value.
std::string systemReason(int error);

} // namespace PdfRender
