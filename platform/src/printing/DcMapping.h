#pragma once
// A device context's logical-to-device mapping: mapping mode, window and
// viewport extents (origins stay at 0). Device units are printer pixels
// counted from the corner of the printable area.

#include "core/Affine.h"

#include "platform/WinGdi.h"

namespace Gdiplus::detail::printing {

class DcMapping {
public:
    // MM_TEXT with 1:1 extents, as a new or reset DC has it.
    void reset();

    // Previous mode; 0 (and no change) for an unknown mode.
    int setMode(int mode, int dpiX, int dpiY);
    int mode() const { return mode_; }
    // False for a zero extent. Ignored (true) in the fixed modes.
    bool setWindowExt(int x, int y, int dpiX, int dpiY);
    bool setViewportExt(int x, int y, int dpiX, int dpiY);
    SIZE windowExt() const { return window_; }
    SIZE viewportExt() const { return viewport_; }

    // Logical → device pixels, for a printer of this resolution.
    Affine toDevice(int dpiX, int dpiY) const;

private:
    // In MM_ISOTROPIC: shrinks one viewport extent so that a logical unit has
    // the same physical size on both axes.
    void makeIsotropic(int dpiX, int dpiY);

    int mode_ = MM_TEXT;
    SIZE window_{1, 1};
    SIZE viewport_{1, 1};
};

} // namespace Gdiplus::detail::printing
