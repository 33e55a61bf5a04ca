#pragma once
// The sheets a PostScript file prints, as Ghostscript (an independent
// interpreter, Debian package ghostscript) prints them: copies requested with
// setpagedevice included. Each sheet is the PNG Ghostscript writes for it at a
// coarse resolution; copies of one page give the same bytes, different
// drawings different bytes.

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

} // namespace TestSupport
