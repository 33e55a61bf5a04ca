#pragma once

#include "platform/GdiplusEnums.h"

namespace Drawing::GDIPLUS::Raster {

// The one place where the raster contexts judge a GDI+ status: true for Ok.
// A failure is traced with the name of the call (when traces are on), so a
// breakpoint or a trace here finds where any failed page came from.
bool succeeded(Gdiplus::Status status, const char* call);

} // namespace Drawing::GDIPLUS::Raster
