// The brush objects' common part and the solid brush.

#include "brushes/GpBrush.h"

namespace Gdiplus {

GpBrush::~GpBrush() = default;
GpSolidFill::~GpSolidFill() = default;
GpTexture::~GpTexture() = default;
GpLineGradient::~GpLineGradient() = default;
GpPathGradient::~GpPathGradient() = default;

namespace detail {

// GpBrush and BrushImpl are unrelated bases that meet only in the concrete brushes, so this casts
// sideways through the run-time type.
BrushImpl* BrushImpl::from(GpBrush* brush) {
    return dynamic_cast<BrushImpl*>(brush);
}

void BrushImpl::paint(cairo_t* cr, const SourceContext& context,
                      const PaintOperation& operation) const {
    // The source goes in first because operation paints with whatever source cr holds.
    applySource(cr, context);
    operation(cr);
}

void setSourceArgb(cairo_t* cr, ARGB color) {
    // For example, 0x80FF0000 becomes red 1.0, green and blue 0, alpha 128/255 ≈ 0.502.
    cairo_set_source_rgba(cr, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                          (color & 0xFF) / 255.0, (color >> 24) / 255.0);
}

void SolidFillImpl::applySource(cairo_t* cr, const SourceContext&) const {
    setSourceArgb(cr, color);
}

} // namespace detail

} // namespace Gdiplus
