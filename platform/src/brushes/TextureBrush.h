#pragma once
// Texture brush: a private copy of an image, one image pixel per brush unit,
// repeated by the wrap mode; the brush transform maps brush space to world.

#include "brushes/GpBrush.h"
#include "core/Affine.h"
#include "core/CairoPtr.h"

namespace Gdiplus::detail {

class BitmapImpl;

class TextureImpl final : public GpTexture, public BrushImpl {
public:
    // Copies the image's current pixels (later changes to it do not show).
    TextureImpl(BitmapImpl& image, WrapMode wrap);
    BrushType type() const override { return BrushTypeTextureFill; }
    GpBrush* asGpBrush() override { return this; }
    std::unique_ptr<BrushImpl> clone() const override;
    void applySource(cairo_t* cr, const SourceContext& context) const override;
    bool valid() const {
        return tile_ != nullptr && cairo_surface_status(tile_.get()) == CAIRO_STATUS_SUCCESS;
    }

    WrapMode wrap() const { return wrap_; }
    void setWrap(WrapMode wrap);
    Affine transform; // brush space → world

private:
    TextureImpl(const TextureImpl& other);
    void buildTile();

    SurfacePtr image_; // premultiplied copy of the image
    SurfacePtr tile_;  // image_ mirrored as the wrap mode asks
    WrapMode wrap_;
};

} // namespace Gdiplus::detail
