#pragma once

#include <memory>
#include <string>
#include <vector>

class PDFDoc;

namespace PdfRender {

// Poppler's process-wide set-up for one run of the tool: its global
// parameters, and an error callback that collects the document's syntax
// errors instead of printing them (the tool reports them with --verbose).
class PopplerSession {
public:
    PopplerSession();
    ~PopplerSession();
    PopplerSession(const PopplerSession&) = delete;
    PopplerSession& operator=(const PopplerSession&) = delete;

    // Errors Poppler reported since the session began, the first 50 kept.
    int errorCount() const;
    const std::vector<std::string>& errors() const;
};

// Why a document could not be opened, as a sentence for the user.
std::string openErrorText(int popplerErrorCode);

} // namespace PdfRender
