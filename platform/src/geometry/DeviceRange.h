#pragma once
// Geometry kept within the range of Cairo's rasteriser. Cairo stores path
// coordinates as 24.8 fixed-point numbers: beyond about ±8.4 million device
// units they wrap around, and a fill or clip reaching that far draws nothing
// at all; its anti-aliasing scan converter already fails on edges spanning
// more than about 2^18 device units. Outlines that reach beyond
// kSafeCoordinate are rewritten before they get to Cairo:
//
// - fills and clips: every part of the outline that lies wholly outside the
//   surface box grown by kMargin, on the far side of one of its edges, is
//   replaced by its projection onto that edge. Each winding number inside the
//   box stays what it was (the outline only moves within a half-plane that
//   holds no point of the box), so both fill rules give the same pixels there;
// - strokes: the flattened outline is cut at that box grown by the pen's
//   reach, and the parts outside are left out (see StrokeGeometry).
//
// Outlines that stay within range go to Cairo unchanged.

#include "core/Affine.h"
#include "geometry/PathData.h"

#include <cairo.h>

#include <vector>

namespace Gdiplus::detail {

// Largest coordinate magnitude (device units) that Cairo's 24.8 fixed-point
// path coordinates keep exactly enough to place geometry by (half of where
// they wrap around): paths and glyph origins beyond it are placed in double
// precision instead.
inline constexpr double kFixedPointLimit = 4194304.0;
// Largest coordinate magnitude (device pixels) handed to Cairo as it is: every
// edge then spans at most 2^17 units, half of what the scan converters hold.
inline constexpr double kSafeCoordinate = 65536.0;
// How far beyond the surface rewritten geometry stays exact (surfaces are at
// most 32767 pixels on a side, so that the box stays within range).
inline constexpr double kMargin = 16384.0;

struct DevicePoint {
    double x = 0.0, y = 0.0;
};

// The box (device pixels) within which rewritten geometry is exact.
struct DeviceBox {
    double x0, y0, x1, y1;
    // The surface 0..width × 0..height grown by kMargin + grow.
    static DeviceBox around(int width, int height, double grow = 0.0);
    bool contains(DevicePoint p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
    DevicePoint clamp(DevicePoint p) const;
};

// An outline in device coordinates, in double precision.
struct DeviceOutline {
    std::vector<DevicePoint> points;
    std::vector<BYTE> types; // PathPointType values, as in PathData

    // path's points taken through toDevice.
    static DeviceOutline of(const PathData& path, const Affine& toDevice);
    // The rectangle (x, y, w, h) of user space, corners in GDI+'s order.
    static DeviceOutline rectangle(double x, double y, double w, double h, const Affine& toDevice);
    // A Cairo path (as cairo_copy_path gives it), its points moved by (dx, dy).
    static DeviceOutline of(const cairo_path_t& path, double dx = 0.0, double dy = 0.0);

    bool withinSafeRange(double reach = 0.0) const;
    void appendTo(cairo_t* cr) const;
    PathData toPathData(FillMode mode) const;
};

// Whether every point of path taken through toDevice lies within
// kSafeCoordinate − reach (curve control points included).
bool withinSafeRange(const PathData& path, const Affine& toDevice, double reach = 0.0);

// The fill outline device rewritten as above for a surface of width × height
// pixels. Every figure is closed (fills close them anyway); non-finite figures
// are left out.
DeviceOutline fillOutlineWithinRange(const DeviceOutline& device, int width, int height);

// Appends path (in cr's user space) to cr's current path for a fill: as it is
// when it stays within range, otherwise rewritten as above, in device
// coordinates (cr's matrix is kept).
void appendFillPath(cairo_t* cr, const PathData& path, int width, int height);
// The same for an outline already in device coordinates, made from user space
// by the caller; appendInRange appends the user-space original.
template <class AppendInRange>
void appendFillOutline(cairo_t* cr, const DeviceOutline& device, int width, int height,
                       AppendInRange&& appendInRange);

// cr's user → device matrix.
Affine userToDevice(cairo_t* cr);

template <class AppendInRange>
void appendFillOutline(cairo_t* cr, const DeviceOutline& device, int width, int height,
                       AppendInRange&& appendInRange) {
    if (device.withinSafeRange()) {
        appendInRange(cr);
        return;
    }
    const DeviceOutline outline = fillOutlineWithinRange(device, width, height);
    cairo_matrix_t user;
    cairo_get_matrix(cr, &user);
    cairo_identity_matrix(cr);
    outline.appendTo(cr);
    cairo_set_matrix(cr, &user);
}

} // namespace Gdiplus::detail
