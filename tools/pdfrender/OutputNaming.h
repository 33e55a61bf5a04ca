#pragma once

#include "RenderOptions.h"

#include <string>

namespace PdfRender {

// The root of the output names: the one given, or the input's file name
// without its ".pdf" (any case) in the current folder.
std::string outputRoot(const RenderOptions& options);

// The file a page is written to: "<root>-<page>.<ext>" with the page number
// zero-padded to the width of the document's page count (as pdftocairo
// names them), "<root>.<ext>" for a single file, or the root itself with
// its %d / %0Nd replaced when it is a pattern. "-" stays "-".
std::string pageFileName(const RenderOptions& options, int page, int pageCount);

// The one file of a multi-page TIFF.
std::string documentFileName(const RenderOptions& options);

} // namespace PdfRender
