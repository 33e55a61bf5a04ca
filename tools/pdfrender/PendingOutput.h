#pragma once

#include <string>
#include <vector>

namespace PdfRender {

// A complete output that has not reached its name yet: a file written under a
// temporary name in the folder of its final name, or the bytes of standard
// output. Committing renames the file over its final name (or writes the
// bytes); destroying an uncommitted one removes the temporary file, so a
// failed or abandoned output leaves nothing behind and never a truncated file
// under the final name.
class PendingOutput {
public:
    PendingOutput() = default;
    PendingOutput(std::string temporaryPath, std::string finalPath);
    explicit PendingOutput(std::vector<unsigned char> standardOutputBytes);
    PendingOutput(PendingOutput&& other) noexcept;
    PendingOutput& operator=(PendingOutput&& other) noexcept;
    PendingOutput(const PendingOutput&) = delete;
    PendingOutput& operator=(const PendingOutput&) = delete;
    ~PendingOutput();

    bool empty() const { return !toStandardOutput && temporary.empty(); }
    const std::string& name() const { return finalName; }

    // Throws WriteFailure; the output is gone either way.
    void commit();
    // Removes the temporary file; nothing for an empty output.
    void discard() noexcept;

private:
    std::string temporary;
    std::string finalName;
    bool toStandardOutput = false;
    std::vector<unsigned char> bytes;
};

} // namespace PdfRender
