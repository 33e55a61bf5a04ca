#pragma once

#include "ImageFiles.h"

#include <string>
#include <vector>

namespace PdfRenderTests {

// Poppler's own cairo renderer (poppler-utils), empty when not installed.
std::string pdftocairo();

// Runs tool with args, its output thrown away; the exit status.
int runReference(const std::string& tool, const std::vector<std::string>& args);

// Page `page` of pdf at dpi as PNG, once by plenzo-pdfrender and once by
// pdftocairo, written into folder under name; false (with a failure
// recorded) when either does not write its page.
bool renderBoth(const std::string& pdf, int page, int dpi, const std::string& folder,
                const std::string& name, Raster& ours, Raster& theirs);

// Ink (255 minus the green channel on white) summed over the rectangle.
double inkIn(const Raster& page, int left, int top, int right, int bottom);

} // namespace PdfRenderTests
