#pragma once

#include "PathConversion.h"

#include "Core/ByteArray.h"
#include "Core/SmartPtr.h"
#include "Drawing/IOutputContext.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Gdiplus {
class Bitmap;
class Graphics;
} // namespace Gdiplus

namespace PdfRender {

// A rectangle of whole device pixels: [x0, x0 + width) x [y0, y0 + height).
struct PixelBox {
    int x0 = 0, y0 = 0, width = 0, height = 0;

    std::int64_t area() const { return std::int64_t{width} * std::int64_t{height}; }
    // The pixels that a box of device coordinates touches (pixel centres on
    // whole coordinates, as the platform has them), cut to limit. Nothing
    // when no pixel is left.
    static std::optional<PixelBox> covering(const Box& device, const Box& limit);
};

// Content the drawing interface cannot express, drawn offscreen by the
// platform and composited onto the page as an image: an ARGB bitmap the size
// of a box of device pixels, with the platform's Graphics on it and the
// library's drawing interface over that Graphics. Pixel (0, 0) of the raster
// is device pixel (box.x0, box.y0) of the target. The library remains the
// only rasteriser: the client computes masks and blends on its pixels.
class OffscreenRaster {
public:
    // The largest raster: 2^26 pixels (256 MiB of ARGB).
    static constexpr std::int64_t kMaxPixels = std::int64_t{1} << 26;

    // A transparent raster; nothing for a box larger than kMaxPixels or a
    // bitmap the platform cannot make.
    static std::unique_ptr<OffscreenRaster> create(const PixelBox& box);
    ~OffscreenRaster();
    OffscreenRaster(const OffscreenRaster&) = delete;
    OffscreenRaster& operator=(const OffscreenRaster&) = delete;

    const PixelBox& box() const { return pixelBox; }
    // The drawing interface on the raster: its surface is the raster's pixel
    // grid (one unit per pixel), page size the raster's.
    Core::SmartPtr<Drawing::IOutputContext> context();

    // Fills polygons given in the target's device pixels with the nonzero
    // (winding) rule, anti-aliased or not, in one color and opacity.
    void fillWinding(const std::vector<Polygon>& devicePolygons, std::uint8_t r, std::uint8_t g,
                     std::uint8_t b, double opacity, bool antialias);

    // The pixels as B, G, R, A bytes, premultiplied, top row first.
    std::vector<std::uint8_t> premultiplied();
    // Those of a part of the raster (in its own pixels, inside it).
    std::vector<std::uint8_t> premultiplied(const PixelBox& part);
    // Makes a part of the raster transparent again.
    void clear(const PixelBox& part);
    // Replaces a part of the raster by premultiplied B, G, R, A bytes.
    void write(const PixelBox& part, const std::vector<std::uint8_t>& premultiplied);

private:
    OffscreenRaster() = default;

    PixelBox pixelBox;
    std::unique_ptr<Gdiplus::Bitmap> bitmap;
    std::unique_ptr<Gdiplus::Graphics> graphics;
    Core::SmartPtr<Drawing::IOutputContext> drawing;
};

// Premultiplied B, G, R, A bytes to the drawing model's straight alpha.
Core::ByteArray toStraightAlpha(const std::vector<std::uint8_t>& premultiplied);
// The reverse, in place: each colour byte times alpha / 255, rounded, as the
// platform premultiplies straight pixels it draws (so that drawing the result
// as premultiplied gives the bytes drawing the straight pixels gave).
void premultiplyInPlace(Core::ByteArray& straight);

} // namespace PdfRender
