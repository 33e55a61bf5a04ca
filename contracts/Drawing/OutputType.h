#pragma once

namespace Drawing {

// What kind of output a context produces.
enum OutputType : int {
    OutputTypeUnknown = 0,
    OutputTypeGraphics = 4, // raster drawing surfaces: windows, bitmaps, image files
    OutputTypePrinter = 7,  // spooled print jobs
};

} // namespace Drawing
