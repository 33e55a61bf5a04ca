/*
 * Turns a GDI+ status into a bool and, when traces are on, logs a failure's call name and numeric
 * status; what the failure means is left to the caller.
 */
#include "raster/RasterStatus.h"

#include "Core/Log.h"
#include "Core/StringFormatStream.h"

namespace Drawing::GDIPLUS::Raster {

bool succeeded(Gdiplus::Status status, const char* call) {
    if (status == Gdiplus::Ok) {
        return true;
    }
    if (Core::Log::isLoggingEnabled(Core::Log::Trace)) {
        Core::StringFormatStream text("Raster output: {0} answered GDI+ status {1}");
        text << Core::String(call) << static_cast<int>(status);
        Core::Log::trace(text.getString());
    }
    return false;
}

} // namespace Drawing::GDIPLUS::Raster
