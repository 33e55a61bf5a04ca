#pragma once

#include <memory>
#include <string>
#include <vector>

class PDFDoc;

namespace PdfRender {

// Poppler's process-wide set-up for one run of the tool, made before any
// worker thread starts: its global parameters, its colour profiles, and an
// error callback that collects the document's syntax
// errors instead of printing them (the tool reports them with --verbose).
class PopplerSession {
public:
    PopplerSession();
    ~PopplerSession();
    PopplerSession(const PopplerSession&) = delete;
    PopplerSession& operator=(const PopplerSession&) = delete;

    // Errors Poppler reported since the session began, the first 50 kept.
    int errorCount() const;
    std::vector<std::string> errors() const;

    // While one lives, the errors Poppler reports on its thread go to it
    // instead of the session: a worker collects each page's errors, and the
    // session takes them in page order whatever thread drew the page.
    class ThreadErrors {
    public:
        ThreadErrors();
        ~ThreadErrors();
        ThreadErrors(const ThreadErrors&) = delete;
        ThreadErrors& operator=(const ThreadErrors&) = delete;

        int count = 0;
        std::vector<std::string> messages;

    private:
        ThreadErrors* outer;
    };
    // Adds errors collected on a thread (count of them, the first kept).
    void add(int count, const std::vector<std::string>& messages);
    // Forgets the errors so far: the next document's are its own.
    void clear();
};

// Why a document could not be opened, as a sentence for the user.
std::string openErrorText(int popplerErrorCode);

} // namespace PdfRender
