#pragma once
// A Graphics' clip, fixed in device space when it is set. Three forms:
// - Infinite;
// - Shapes: the intersection of outlines in Cairo device coordinates, installed
//   with cairo_clip and CAIRO_ANTIALIAS_NONE (the fast form of Replace/Intersect);
// - Mask: an A8 surface of the target's size holding 0 or 255 per pixel, for the
//   other combine modes.
// Either way a pixel is inside when its centre is: the clip is aliased whatever
// the smoothing mode. Clips are immutable and shared between saved states.

#include "core/Affine.h"
#include "core/CairoPtr.h"
#include "geometry/GpRegion.h"
#include "geometry/PathData.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace Gdiplus::detail {

using std::size_t;

class Clip {
public:
    enum class Kind { Infinite, Shapes, Mask };

    static std::shared_ptr<const Clip> infinite();
    // region taken through toDevice (world → GDI+ device coordinates); offset is
    // what Cairo device coordinates add to GDI+ ones (0.5 for pixel centres at
    // integers). width/height: the target's pixel size, used by masks.
    static std::shared_ptr<const Clip> fromRegion(const RegionNode& region, const Affine& toDevice,
                                                  double offset, int width, int height);
    static std::shared_ptr<const Clip> combine(const std::shared_ptr<const Clip>& current,
                                               const std::shared_ptr<const Clip>& incoming,
                                               CombineMode mode, int width, int height);

    Kind kind() const { return kind_; }
    // Replaces cr's clip by this one (masks: by their bounding box; the caller
    // composites through mask()).
    void install(cairo_t* cr) const;
    // Whether installing other would clip exactly as installing this does:
    // the same shapes, or the very same mask. Drawing calls set the same clip
    // again and again; an installed clip that is the same need not be redone.
    bool installsAs(const Clip& other) const;
    cairo_surface_t* mask() const { return mask_.get(); }
    // Bounds in GDI+ device coordinates.
    RectF deviceBounds() const { return bounds_; }
    // px, py: a device pixel index.
    bool containsPixel(int px, int py) const;
    // For a Shapes clip of one axis-aligned rectangle: the pixels it selects,
    // columns x0 to x1 - 1 and rows y0 to y1 - 1 (those whose centres are
    // inside, a centre on the left or top edge inside, on the right or bottom
    // edge outside). False for any other clip.
    bool pixelRectangle(int& x0, int& y0, int& x1, int& y1) const;
    bool isEmpty() const;
    // A new 0/255 A8 mask of the given size holding this clip.
    SurfacePtr toMask(int width, int height) const;

    // Points of the outlines of a Shapes clip (0 for the others).
    size_t outlinePoints() const;

    // Outline points beyond which a clip is kept as a mask. Cairo intersects
    // an outline clip with every aliased fill drawn under it, at a cost that
    // grows with the square of the outlines' crossings (three outlines of two
    // thousand overlapping triangles: 15 ms for each image drawn under them);
    // a mask is scan converted once, shape by shape, and selects the pixels
    // whose centres are inside every outline. Masks are made while shapes ×
    // surface pixels stays within kMaxMaskPixels.
    static constexpr size_t kMaxOutlinePoints = 4096;
    static constexpr size_t kMaxMaskPixels = size_t{1} << 26;

private:
    static std::shared_ptr<const Clip> fromMask(SurfacePtr mask);
    // shapes itself, or past kMaxOutlinePoints the mask it makes.
    static std::shared_ptr<const Clip> bounded(std::shared_ptr<Clip> shapes, int width, int height);

    Kind kind_ = Kind::Infinite;
    std::vector<PathData> shapes_; // Cairo device coordinates
    SurfacePtr mask_;
    RectF bounds_;
};

} // namespace Gdiplus::detail
