#pragma once

#include <cstdint>
#include <vector>

namespace Fuzz {

// Starts the drawing platform once for the process (the fuzz targets run
// millions of inputs in one process) and sends the library's log nowhere:
// hostile inputs make it log on every call.
void startPlatform();

// Writes the encoded page to the file named by PLENZO_FUZZ_PAGE, when set,
// for a look at what an input draws (each page overwrites the last).
void keepPage(const std::vector<std::uint8_t>& bytes);

} // namespace Fuzz
