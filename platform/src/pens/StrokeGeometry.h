#pragma once
// GDI+ stroke geometry on top of Cairo's stroker. Cairo strokes the outline with
// butt caps and its own joins; this adds what GDI+ draws and Cairo does not:
// per-end caps (start, end and dash caps; triangle caps with the apex w/2
// beyond the end), dashes measured in pen widths whose round/triangle caps keep
// within the dash's nominal length (dashes shorter than w become a circle or
// diamond of size w), and mitres over the limit clipped at limit × w from the
// inner corner instead of bevelled.
//
// Everything happens in "stroke space": world space when the pen is wider than
// one device pixel (Cairo's matrix then makes non-uniform scales elliptical
// pens), Cairo device space for hairlines and non-world pen units.

#include "geometry/PathData.h"
#include "pens/GpPen.h"

#include <cairo.h>

namespace Gdiplus::detail {

struct StrokeStyle {
    double width = 1.0; // in stroke space
    LineCap startCap = LineCapFlat;
    LineCap endCap = LineCapFlat;
    DashCap dashCap = DashCapFlat;
    LineJoin join = LineJoinMiter;
    double miterLimit = 10.0;
    std::vector<double> dashes; // absolute lengths, even count, empty = solid
    double dashOffset = 0.0;    // absolute
    // The whole stroke is drawn opaque in a group and faded once by opacity,
    // so that overlapping pieces do not darken.
    double opacity = 1.0;
    // Such a group covers the stroke's device box (its outline grown by the
    // pen's reach: width, caps, mitres); false makes it cover the whole clip,
    // a reference for tests.
    bool boundGroup = true;
    // Dash pieces this stroke may emit at most (what the page has left);
    // the pixels the stroke reaches may allow fewer (dashPiecesFor).
    size_t pieceBudget = 100000;
};

// Dash pieces one stroke emits at most; the rest of its outline is drawn solid
// with the coverage of the pattern.
inline constexpr size_t kMaxDashPieces = 100000;
// Dash pieces a stroke may emit for the device pixels it can reach (its
// outline's box grown by the pen's reach, within the clip and the surface):
// one per kPixelsPerDashPiece of them, at least kMinDashPieces and at most
// kMaxDashPieces. More pieces than that pile up over the same pixels, where
// a rasteriser's work grows with their overlap and only their coverage shows.
inline constexpr double kPixelsPerDashPiece = 4.0;
inline constexpr size_t kMinDashPieces = 1024;
size_t dashPiecesFor(double pixels);
// Dash pieces all the strokes of one page (a Graphics) emit together: one per
// kPixelsPerDashPiece of the page, at least kMinPageDashPieces. Strokes past
// it draw their dashes at the pattern's coverage, so that repeating a dashed
// stroke costs the page no more pieces than its pixels can show.
inline constexpr size_t kMinPageDashPieces = 16384;
size_t dashPiecesPerPage(int width, int height);

// What one stroke did, for tests and counters.
struct StrokeWork {
    size_t dashPieces = 0;    // dash pieces emitted
    size_t pieceBudget = 0;   // dash pieces the stroke was allowed (dashed strokes)
    size_t outlinePoints = 0; // points of the flattened (and cut) outline
    bool solidDashes = false; // some or all of the pattern drawn solid at its coverage
    bool cut = false;         // the outline was cut to the surface (out of Cairo's range)
    bool wide = false;        // the pen's area built as a device outline and filled
    bool grouped = false;     // drawn in a group and faded
    // The group's device box (x0, y0, x1, y1) when grouped and bounded.
    int groupBox[4] = {0, 0, 0, 0};
};

// Strokes path (in cr's user space = stroke space) with the current source
// colour, faded by style.opacity, on a surface of width × height device
// pixels. cr's antialias and operator are the caller's.
//
// Dash periods below a quarter of a device pixel draw the outline solid,
// faded to the pattern's coverage. Outlines reaching beyond the rasteriser's
// range (see DeviceRange) are flattened and cut at the surface grown by the
// pen's reach; the dash pattern runs on across the cuts. Pens reaching further
// than DeviceRange's margin beyond their outline are not given to Cairo's
// stroker at all: their area (segments, joins, caps, dash pieces) is built in
// device space in double precision and filled through the range rewrite.
StrokeWork strokeOutline(cairo_t* cr, const PathData& path, const StrokeStyle& style, int width,
                         int height);

} // namespace Gdiplus::detail
