#pragma once

#include "PopplerSession.h"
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

// Renders the pages the options select and returns the exit code. Pages are
// drawn by options.jobs workers (0: one per online core) and written in page
// order; the bytes written do not depend on their number. Every failure of
// Poppler, the library or the file system becomes a message and an exit
// code; the first output that cannot be written ends the run (exit 2) and
// leaves no part of it.
int renderDocument(const RenderOptions& options, PopplerSession& session, Reporter& reporter);

} // namespace PdfRender
