#pragma once

#include "RenderOptions.h"
#include "ReplayStats.h"

#include <vector>

class PDFDoc;

namespace PdfRender {

class Reporter;

// Prints the pages as one print job through the library's printer context:
// page sizes in points, the tray, copies and duplex of the options, to the
// printer or, with -print-to-file, into that file. Returns the exit code.
int printPages(const RenderOptions& options, PDFDoc& doc, const std::vector<int>& pages,
               ReplayStats& stats, Reporter& reporter);

} // namespace PdfRender
