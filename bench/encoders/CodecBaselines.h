#pragma once
// The page written the way the platform's encoders wrote it before: PNG with
// libpng's defaults (all five filters tried on every row, zlib level 6, the
// B,G,R,x → R,G,B conversion inside libpng); TIFF with libtiff's LZW in its
// default strips (8 KiB: one row of a 300 dpi page), a scanline per call.

#include "SyntheticPage.h"

#include <cstdint>
#include <vector>

namespace Bench {

void pngWithLibpngDefaults(const SyntheticPage& page, std::vector<std::uint8_t>& out);
void tiffWithLibtiffDefaults(const SyntheticPage& page, std::vector<std::uint8_t>& out);

} // namespace Bench
