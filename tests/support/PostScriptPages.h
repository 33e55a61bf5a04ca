#pragma once
// Reads back what the printing code wrote: the pages of a DSC PostScript
// document as Cairo writes them, or as the spooler's pstops filter passes them
// on, with each page's features, media size and bounding box.

#include <string>
#include <vector>

namespace TestSupport {

struct PostScriptPage {
    // "*InputSlot Tray2", ... from %%IncludeFeature (our output) or
    // %%BeginFeature (the spooler's) lines of the page's set-up, in order.
    std::vector<std::string> features;
    double mediaWidth = 0.0; // points, from the page's media size request
    double mediaHeight = 0.0;
    // %%PageBoundingBox: llx lly urx ury, PostScript points (last one given).
    double bbox[4] = {0.0, 0.0, 0.0, 0.0};
    bool hasBbox = false;

    // The value of the feature with this keyword ("*InputSlot"), or "".
    std::string feature(const std::string& keyword) const;
};

struct PostScriptDocument {
    std::string title; // %%Title
    std::vector<PostScriptPage> pages;
};

PostScriptDocument parsePostScript(const std::string& text);

} // namespace TestSupport
