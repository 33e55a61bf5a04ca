#pragma once
// Brush implementations behind GpBrush* and its SDK subclasses. Each concrete
// brush derives from its public GpXxx class (for the SDK's pointer conversions)
// and from BrushImpl (for the layer); BrushImpl::from crosses between them.

#include "platform/GdiplusEnums.h"
#include "platform/GdiplusGpTypes.h"

#include <cairo.h>

#include <functional>
#include <memory>

namespace Gdiplus::detail {

// What a brush needs to know of the Graphics it paints on.
struct SourceContext {
    InterpolationMode interpolation = InterpolationModeBilinear;
    // Cairo device coordinates minus GDI+ ones (0.5 or 0): image pixels have
    // their centres at integer coordinates of their own space when it is 0.5.
    double pixelOffset = 0.5;
};

// Paints with cr's current source: a fill of cr's path, a mask, glyphs.
using PaintOperation = std::function<void(cairo_t* cr)>;

class BrushImpl {
public:
    BrushImpl() = default;
    BrushImpl(const BrushImpl&) = delete;
    BrushImpl& operator=(const BrushImpl&) = delete;
    virtual ~BrushImpl() = default;

    // NULL when brush is NULL or not a brush of this layer.
    static BrushImpl* from(GpBrush* brush);

    virtual BrushType type() const = 0;
    virtual GpBrush* asGpBrush() = 0;
    virtual std::unique_ptr<BrushImpl> clone() const = 0;
    // Installs the brush as cr's source. cr's matrix maps world coordinates to
    // Cairo device space at this moment; the source must be expressed so that
    // it follows that matrix.
    virtual void applySource(cairo_t* cr, const SourceContext& context) const = 0;
    // Paints operation with the brush as cr's source (by default applySource,
    // then operation once). A brush may paint in parts instead: operation
    // then runs once per part, each time under a narrower clip and with cr's
    // path, matrix and other state as they were at this call, so it must not
    // rely on what an earlier run left behind. Afterwards cr's path is what
    // one run of operation leaves.
    virtual void paint(cairo_t* cr, const SourceContext& context,
                       const PaintOperation& operation) const;
};

class SolidFillImpl final : public GpSolidFill, public BrushImpl {
public:
    explicit SolidFillImpl(ARGB c) : color(c) {}
    BrushType type() const override { return BrushTypeSolidColor; }
    GpBrush* asGpBrush() override { return this; }
    std::unique_ptr<BrushImpl> clone() const override {
        return std::make_unique<SolidFillImpl>(color);
    }
    void applySource(cairo_t* cr, const SourceContext& context) const override;

    ARGB color;
};

// Straight ARGB as a Cairo colour source.
void setSourceArgb(cairo_t* cr, ARGB color);

} // namespace Gdiplus::detail
