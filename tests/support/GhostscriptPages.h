#pragma once
// The sheets a PostScript file prints, as Ghostscript (an independent
// interpreter, Debian package ghostscript) prints them: copies requested with
// setpagedevice included. Each sheet is the PNG Ghostscript writes for it at a
// coarse resolution; copies of one page give the same bytes, different
// drawings different bytes.

#include <array>
#include <string>
#include <vector>

namespace TestSupport {

struct PrintedSheets {
    bool ok = false;
    std::string error; // why there are no sheets
    std::vector<std::string> sheets;
};

bool ghostscriptInstalled();

// folder: an empty folder for Ghostscript's files.
PrintedSheets printWithGhostscript(const std::string& postScriptFile, const std::string& folder);

// The bounding box of what each page of a PostScript file marks (points:
// llx lly urx ury), as Ghostscript's bbox device measures it; empty with
// error set when Ghostscript fails.
struct MarkedBoxes {
    std::string error;
    std::vector<std::array<double, 4>> pages;
};
MarkedBoxes ghostscriptBoundingBoxes(const std::string& postScriptFile);

} // namespace TestSupport
