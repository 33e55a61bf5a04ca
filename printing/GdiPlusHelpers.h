#pragma once
// Page setup of a printer device context and of the GDI+ Graphics on it.
// Page sizes are in points (72 per inch) as the renderer gives them.

#include "Core/String.h"
#include "Drawing/Geometry.h"
#include "graphics/PlenzoExport.h"
#include "platform/Windows.h"

namespace Gdiplus {
class Graphics;
}

// A new Graphics on hdc, owned by the caller, page unit UnitPixel (on a DC
// mapped by GdiHelpers::InitializeDeviceContext one unit is one point). Throws
// Core::Exception without a message number when the Graphics cannot be made or
// its page unit cannot be set.
PLENZO_API Gdiplus::Graphics* createNewGraphics(HDC hdc);

namespace GdiHelpers {

// MM_ISOTROPIC with window 72 x -72 and viewport dpi x -dpi: one logical unit
// is one point, y grows downwards. Failures are ignored.
PLENZO_API void InitializeDeviceContext(HDC hdc);

} // namespace GdiHelpers

namespace PrintHelpers {

// Writes the page's duplex mode, paper bin, copy count, paper size and
// orientation into devMode (in place: what a call does not write keeps its
// earlier value) and resets hdc with it. A null devMode does nothing.
// paperSource: a bin number, a bin name (trimmed, any case), or empty for the
// bin of the form. copies -1 leaves the count. ignoredSetting, when not empty,
// is only reported (warning 36016). Unknown bin names give warning 36015, bin
// lists that cannot be read warning 36017.
PLENZO_API void SetPageSize(HDC hdc, DEVMODEW* devMode, Core::String printerName,
                            const Drawing::SizeF& size, bool duplex, Core::String paperSource,
                            Core::String ignoredSetting, int copies);

// The same on a DEVMODEW in a movable global memory block, for a size in
// millimetres: the paper becomes a user size of those dimensions (tenths of a
// millimetre) with the orientation of its shape, and hdc is reset with it. A
// null handle, or one that cannot be locked, does nothing.
PLENZO_API void SetPageSize(HDC hdc, void* devModeHandle, const Drawing::SizeF& size);

// Moves the origin of graphics from the corner of the printable area to the
// corner of the paper. Failures are stored in the Graphics, not acted on.
PLENZO_API void SetupPageGraphics(Gdiplus::Graphics* graphics);

} // namespace PrintHelpers
