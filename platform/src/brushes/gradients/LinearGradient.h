#pragma once
// Linear gradient brush: colour c1 on the line through start perpendicular to
// start→end, c2 on the perpendicular through end, the blend in between, in
// brush space; the wrap mode repeats that interval along the gradient line and
// the brush transform maps brush space to world.

#include "brushes/gradients/GradientBlend.h"

#include "brushes/GpBrush.h"
#include "core/Affine.h"

#include <optional>

namespace Gdiplus::detail {

struct LineGradientSettings {
    PointF start;
    PointF end; // differs from start
    ARGB startColor = 0;
    ARGB endColor = 0;
    // Replaces the two colours while set.
    std::optional<GradientBlend> preset;
    // Never WrapModeClamp. TileFlipY repeats like Tile and TileFlipXY mirrors
    // like TileFlipX: a linear ramp does not vary across the gradient line.
    WrapMode wrap = WrapModeTile;
    Affine transform; // brush space → world

    GradientBlend blend() const { return preset ? *preset : GradientBlend(startColor, endColor); }
};

class LinearGradientImpl final : public GpLineGradient, public BrushImpl {
public:
    explicit LinearGradientImpl(const LineGradientSettings& s) : settings(s) {}
    BrushType type() const override { return BrushTypeLinearGradient; }
    GpBrush* asGpBrush() override { return this; }
    std::unique_ptr<BrushImpl> clone() const override {
        return std::make_unique<LinearGradientImpl>(settings);
    }
    // A singular brush transform paints nothing.
    void applySource(cairo_t* cr, const SourceContext& context) const override;

    LineGradientSettings settings;
};

} // namespace Gdiplus::detail
