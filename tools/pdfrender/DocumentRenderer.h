#pragma once

#include "RenderOptions.h"
#include "ReplayStats.h"

#include <string>

namespace PdfRender {

// Where the renderer's messages go: errors and, unless quiet, progress.
class Reporter {
public:
    explicit Reporter(const RenderOptions& options);
    void error(const std::string& text);
    void info(const std::string& text);
    // "page 3 of 10" on one terminal line, rewritten for every page; nothing
    // when standard error is not a terminal.
    void progress(int done, int total, int page);
    void endProgress();

private:
    bool quiet;
    bool terminal;
    bool progressShown = false;
};

// Renders the pages the options select and returns the exit code. Never
// throws: every failure of Poppler, the library or the file system becomes
// a message and an exit code.
int renderDocument(const RenderOptions& options, Reporter& reporter);

} // namespace PdfRender
