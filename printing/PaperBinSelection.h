#pragma once
// The paper bin step of PrintHelpers::SetPageSize: a bin number, a bin name
// looked up in the printer's bin lists, or the bin of the form.

#include "Core/String.h"
#include "platform/Windows.h"

namespace Drawing::GDIPLUS::Printing {

// Writes dmDefaultSource (and DM_DEFAULTSOURCE) for paperSource; logs the
// traces and warnings of the bin search. printerName is the device name the
// bin lists are asked of.
void selectPaperBin(DEVMODEW& devMode, const Core::String& printerName,
                    const Core::String& paperSource);

} // namespace Drawing::GDIPLUS::Printing
