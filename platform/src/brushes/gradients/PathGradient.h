#pragma once
// Path gradient brush: inside a boundary path, the colour at a point is the
// blend at t = 1 − r/R, where r is its distance from the centre point and R the
// distance from the centre to the boundary along the same ray (blend position
// 0 on the boundary, 1 at the centre). Nothing is painted outside the boundary.

#include "brushes/gradients/GradientBlend.h"

#include "brushes/GpBrush.h"
#include "geometry/PathData.h"

#include <optional>
#include <vector>

namespace Gdiplus::detail {

struct PathGradientSettings {
    // World coordinates; every figure is taken as closed. Its bounds have a
    // non-zero width and height.
    PathData boundary;
    PointF centre;
    ARGB centreColor = 0xFF000000;
    // One to boundary.points.size() entries. Only the first is painted: the
    // ramp runs from it on the whole boundary to the centre colour.
    std::vector<ARGB> surroundColors{0xFFFFFFFF};
    // Replaces surround and centre colours while set.
    std::optional<GradientBlend> preset;
    // Stored and reported; every mode paints like WrapModeClamp.
    WrapMode wrap = WrapModeClamp;

    GradientBlend blend() const {
        return preset ? *preset : GradientBlend(surroundColors.front(), centreColor);
    }
};

// The area centroid of the flattened boundary (the mean of its points when
// that area is 0). Precondition: bounds with non-zero width and height.
PointF boundaryCentroid(const PathData& boundary);

class PathGradientImpl final : public GpPathGradient, public BrushImpl {
public:
    explicit PathGradientImpl(const PathGradientSettings& s) : settings(s) {}
    BrushType type() const override { return BrushTypePathGradient; }
    GpBrush* asGpBrush() override { return this; }
    std::unique_ptr<BrushImpl> clone() const override {
        return std::make_unique<PathGradientImpl>(settings);
    }
    // Renders the brush for the device pixels the fill can reach (cr's clip,
    // narrowed to cr's current path when there is one) and installs that image.
    // The boundary's edge is anti-aliased when cr's antialias mode says so.
    void applySource(cairo_t* cr, const SourceContext& context) const override;
    // As applySource, but a fill that reaches more than one band of device
    // rows on a raster target renders and paints one band at a time, with
    // the same pixels as one image of the whole fill would give.
    void paint(cairo_t* cr, const SourceContext& context,
               const PaintOperation& operation) const override;

    PathGradientSettings settings;
};

} // namespace Gdiplus::detail
