#pragma once

namespace Fuzz {

// Starts the drawing platform once for the process (the fuzz targets run
// millions of inputs in one process) and sends the library's log nowhere:
// hostile inputs make it log on every call.
void startPlatform();

} // namespace Fuzz
