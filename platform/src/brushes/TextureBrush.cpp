// Texture brushes: the tile made from an image and the pattern it paints with.

#include "brushes/TextureBrush.h"

#include "imaging/GpBitmap.h"

namespace Gdiplus {
namespace detail {
namespace {

// The result is ARGB32 whatever the format of src, and shares no pixels with it.
SurfacePtr copySurface(cairo_surface_t* src) {
    const int w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
    SurfacePtr copy(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    CairoPtr cr(cairo_create(copy.get()));
    cairo_set_source_surface(cr.get(), src, 0.0, 0.0);
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr.get());
    cairo_surface_flush(copy.get());
    return copy;
}

} // namespace

TextureImpl::TextureImpl(BitmapImpl& image, WrapMode wrap) : wrap_(wrap) {
    SurfacePtr source = image.sourceSurface();
    // If the source surface is in error, image_ and tile_ stay null and valid() returns false,
    // which is how the creator learns of it.
    if (cairo_surface_status(source.get()) == CAIRO_STATUS_SUCCESS) {
        image_ = copySurface(source.get());
        buildTile();
    }
}

// Wrap changes in one brush leave its clones' pixels alone, because buildTile points tile_ at
// another surface and never draws into the current one.
TextureImpl::TextureImpl(const TextureImpl& other)
    : GpTexture(), BrushImpl(), transform(other.transform),
      image_(shareSurface(other.image_.get())), tile_(shareSurface(other.tile_.get())),
      wrap_(other.wrap_) {}

std::unique_ptr<BrushImpl> TextureImpl::clone() const {
    // The copy constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<BrushImpl>(new TextureImpl(*this));
}

void TextureImpl::setWrap(WrapMode wrap) {
    wrap_ = wrap;
    // The tile is rebuilt from image_, not from the old tile, so repeated wrap changes do not pile
    // up mirrorings.
    buildTile();
}

void TextureImpl::buildTile() {
    // Cairo repeats or reflects both axes at once; flips of one axis are built
    // into a doubled tile that then repeats.
    const bool flipX = wrap_ == WrapModeTileFlipX || wrap_ == WrapModeTileFlipXY;
    const bool flipY = wrap_ == WrapModeTileFlipY || wrap_ == WrapModeTileFlipXY;
    // Tile and Clamp need no mirrored copy; they differ only in the extend mode that applySource
    // picks.
    if (!flipX && !flipY) {
        tile_ = shareSurface(image_.get());
        return;
    }
    const int w = cairo_image_surface_get_width(image_.get()),
              h = cairo_image_surface_get_height(image_.get());
    tile_.reset(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, flipX ? 2 * w : w, flipY ? 2 * h : h));
    CairoPtr cr(cairo_create(tile_.get()));
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    for (int my = 0; my < (flipY ? 2 : 1); ++my) {
        for (int mx = 0; mx < (flipX ? 2 : 1); ++mx) {
            cairo_save(cr.get());
            // For w = 4 the mirrored copy maps x to 8 − x, so image columns 0 1 2 3 fill the tile
            // as 0 1 2 3 3 2 1 0.
            cairo_translate(cr.get(), mx == 1 ? 2.0 * w : 0.0, my == 1 ? 2.0 * h : 0.0);
            cairo_scale(cr.get(), mx == 1 ? -1.0 : 1.0, my == 1 ? -1.0 : 1.0);
            cairo_set_source_surface(cr.get(), image_.get(), 0.0, 0.0);
            // The fill is held to one copy's cell: under the SOURCE operator, painting everywhere
            // would overwrite the copies already drawn with transparency.
            cairo_rectangle(cr.get(), 0.0, 0.0, w, h);
            cairo_fill(cr.get());
            cairo_restore(cr.get());
        }
    }
    cairo_surface_flush(tile_.get());
}

void TextureImpl::applySource(cairo_t* cr, const SourceContext& context) const {
    PatternPtr pattern(cairo_pattern_create_for_surface(tile_.get()));
    cairo_pattern_set_extend(pattern.get(),
                             wrap_ == WrapModeClamp ? CAIRO_EXTEND_NONE : CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern.get(),
                             context.interpolation == InterpolationModeNearestNeighbor
                                 ? CAIRO_FILTER_NEAREST
                                 : CAIRO_FILTER_BILINEAR);
    // World → brush space, then to Cairo's pixel-centre convention of the tile.
    const Affine toBrush = transform.isInvertible() ? transform.inverse() : Affine();
    // toBrush acts first, then the shift: with an offset of 0.5, brush point (0, 0) samples the
    // tile at (0.5, 0.5), the centre of its first pixel.
    const cairo_matrix_t m =
        (toBrush * Affine::translation(context.pixelOffset, context.pixelOffset)).toCairo();
    cairo_pattern_set_matrix(pattern.get(), &m);
    // Cairo ties the pattern to cr's matrix as it is now and takes its own reference, so the local
    // one may go at the end of the scope.
    cairo_set_source(cr, pattern.get());
}

} // namespace detail
} // namespace Gdiplus
