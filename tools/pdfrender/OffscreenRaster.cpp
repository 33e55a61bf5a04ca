/*
 * Draws into a GDI+ bitmap of premultiplied 32-bit pixels that stands for a box of device pixels,
 * and copies rectangles of it out and in. A box from PixelBox::covering goes to create, which
 * returns a transparent raster ready for fillWinding or for drawing through context. fillWinding
 * takes device coordinates and subtracts the box's corner itself, whereas the parts passed to
 * premultiplied, clear and write count from the bitmap's own corner. The functions at the end
 * convert between premultiplied and straight alpha.
 */
#include "OffscreenRaster.h"

#include "graphics/GraphicsOutputContext.h"
#include "platform/Gdiplus.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace PdfRender {

std::optional<PixelBox> PixelBox::covering(const Box& device, const Box& limit) {
    const Box b = Box::intersection(device, limit);
    // The negated comparison also turns away NaN, along with boxes that are empty after the
    // intersection.
    if (!(b.x1 > b.x0 && b.y1 > b.y0) || !std::isfinite(b.x0) || !std::isfinite(b.y0) ||
        !std::isfinite(b.x1) || !std::isfinite(b.y1)) {
        return std::nullopt;
    }
    // Pixel n covers [n - 0.5, n + 0.5]; one more on each side for the
    // anti-aliased edge.
    const double x0 = std::floor(b.x0 + 0.5) - 1.0;
    // The far ends are exclusive: a span from 10.2 to 20.2 gives 9 and 22, thus a width of 13 for
    // pixels 9 to 21, of which 10 to 20 are touched and the outer two are margin.
    const double y0 = std::floor(b.y0 + 0.5) - 1.0;
    const double x1 = std::ceil(b.x1 + 0.5) + 1.0;
    const double y1 = std::ceil(b.y1 + 0.5) + 1.0;
    // Within these limits the casts to int are defined, and corner plus size, at most 2e9, still
    // fits an int.
    if (std::fabs(x0) > 1e9 || std::fabs(y0) > 1e9 || x1 - x0 > 1e9 || y1 - y0 > 1e9) {
        return std::nullopt;
    }
    return PixelBox{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                    static_cast<int>(y1 - y0)};
}

// Null for an empty or too large box and when GDI+ cannot make the bitmap or its Graphics; callers
// must test for it.
std::unique_ptr<OffscreenRaster> OffscreenRaster::create(const PixelBox& box) {
    if (box.width <= 0 || box.height <= 0 || box.area() > kMaxPixels) {
        return nullptr;
    }
    std::unique_ptr<OffscreenRaster> raster(new OffscreenRaster());
    raster->pixelBox = box;
    raster->bitmap =
        std::make_unique<Gdiplus::Bitmap>(box.width, box.height, Gdiplus::PixelFormat32bppPARGB);
    // GDI+ constructors report failure through the status, so it is asked for after each one.
    if (raster->bitmap->GetLastStatus() != Gdiplus::Ok) {
        return nullptr;
    }
    raster->graphics = std::make_unique<Gdiplus::Graphics>(raster->bitmap.get());
    if (raster->graphics->GetLastStatus() != Gdiplus::Ok) {
        return nullptr;
    }
    raster->graphics->Clear(Gdiplus::Color(0, 0, 0, 0));
    return raster;
}

OffscreenRaster::~OffscreenRaster() {
    // The drawing interface borrows the Graphics, which borrows the bitmap.
    drawing = nullptr;
    graphics.reset();
    bitmap.reset();
}

// Made at the first call and shared by later ones, so the page is started once. Its size is in
// pixels and no offset is applied: the context's origin is the bitmap's corner, not the device's.
Core::SmartPtr<Drawing::IOutputContext> OffscreenRaster::context() {
    if (drawing.isNull()) {
        drawing = Core::makeSmart<Drawing::GDIPLUS::GraphicsOutputContext>(*graphics, nullptr);
        drawing->startPage(Drawing::SizeF(static_cast<float>(pixelBox.width),
                                          static_cast<float>(pixelBox.height)));
    }
    return drawing;
}

void OffscreenRaster::fillWinding(const std::vector<Polygon>& devicePolygons, std::uint8_t r,
                                  std::uint8_t g, std::uint8_t b, double opacity, bool antialias) {
    // All polygons go into one path so that their windings add up. Filled one at a time, overlaps
    // would be blended twice and holes painted over.
    Gdiplus::GraphicsPath path(Gdiplus::FillModeWinding);
    const double dx = pixelBox.x0;
    const double dy = pixelBox.y0;
    for (const Polygon& polygon : devicePolygons) {
        if (polygon.size() < 3) {
            continue;
        }
        path.StartFigure();
        // n points give n - 1 lines here; CloseFigure adds the edge back to the start. The corner
        // is subtracted in double before the cast to float, which keeps the fraction of large
        // coordinates: 10.2 in a box starting at 9 becomes 1.2.
        for (std::size_t i = 0; i + 1 < polygon.size(); ++i) {
            path.AddLine(static_cast<float>(polygon[i].first - dx),
                         static_cast<float>(polygon[i].second - dy),
                         static_cast<float>(polygon[i + 1].first - dx),
                         static_cast<float>(polygon[i + 1].second - dy));
        }
        path.CloseFigure();
    }
    const auto alpha = static_cast<BYTE>(std::lround(std::clamp(opacity, 0.0, 1.0) * 255.0));
    Gdiplus::SolidBrush brush(Gdiplus::Color(alpha, r, g, b));
    // The mode stays set on the Graphics that context also draws with, so each fill sets its own.
    graphics->SetSmoothingMode(antialias ? Gdiplus::SmoothingModeAntiAlias
                                         : Gdiplus::SmoothingModeNone);
    graphics->FillPath(&brush, &path);
}

std::vector<std::uint8_t> OffscreenRaster::premultiplied() {
    return premultiplied(PixelBox{0, 0, pixelBox.width, pixelBox.height});
}

std::vector<std::uint8_t> OffscreenRaster::premultiplied(const PixelBox& part) {
    // Sized before the checks, so a part outside the bitmap or a failed lock yields zeros, that
    // is, transparent pixels.
    std::vector<std::uint8_t> pixels(
        static_cast<std::size_t>(std::max<std::int64_t>(part.area(), 0)) * 4);
    if (part.width <= 0 || part.height <= 0 || part.x0 < 0 || part.y0 < 0 ||
        part.x0 + part.width > pixelBox.width || part.y0 + part.height > pixelBox.height) {
        return pixels;
    }
    Gdiplus::Rect rect(part.x0, part.y0, part.width, part.height);
    Gdiplus::BitmapData data{};
    if (bitmap->LockBits(&rect, Gdiplus::ImageLockModeRead, Gdiplus::PixelFormat32bppPARGB,
                         &data) != Gdiplus::Ok) {
        return pixels;
    }
    const std::size_t row = static_cast<std::size_t>(part.width) * 4;
    for (int y = 0; y < part.height; ++y) {
        // Copied row by row because the bitmap's stride need not equal the row's length and may be
        // negative, hence the signed type.
        std::memcpy(pixels.data() + row * y,
                    static_cast<const std::uint8_t*>(data.Scan0) +
                        static_cast<std::ptrdiff_t>(data.Stride) * y,
                    row);
    }
    // The bitmap has to be unlocked before it can be drawn on again.
    bitmap->UnlockBits(&data);
    return pixels;
}

// Goes through write, so the zeros replace the old pixels instead of being blended over them, and
// a part outside the bitmap changes nothing.
void OffscreenRaster::clear(const PixelBox& part) {
    write(part, std::vector<std::uint8_t>(
                    static_cast<std::size_t>(std::max<std::int64_t>(part.area(), 0)) * 4, 0));
}

// Does nothing unless the part lies inside the bitmap and the data is exactly its size, with rows
// packed without padding as premultiplied returns them.
void OffscreenRaster::write(const PixelBox& part, const std::vector<std::uint8_t>& premultiplied) {
    if (part.width <= 0 || part.height <= 0 || part.x0 < 0 || part.y0 < 0 ||
        part.x0 + part.width > pixelBox.width || part.y0 + part.height > pixelBox.height ||
        premultiplied.size() != static_cast<std::size_t>(part.area()) * 4) {
        return;
    }
    Gdiplus::Rect rect(part.x0, part.y0, part.width, part.height);
    Gdiplus::BitmapData data{};
    if (bitmap->LockBits(&rect, Gdiplus::ImageLockModeWrite, Gdiplus::PixelFormat32bppPARGB,
                         &data) != Gdiplus::Ok) {
        return;
    }
    const std::size_t row = static_cast<std::size_t>(part.width) * 4;
    for (int y = 0; y < part.height; ++y) {
        std::memcpy(static_cast<std::uint8_t*>(data.Scan0) +
                        static_cast<std::ptrdiff_t>(data.Stride) * y,
                    premultiplied.data() + row * y, row);
    }
    bitmap->UnlockBits(&data);
}

Core::ByteArray toStraightAlpha(const std::vector<std::uint8_t>& premultiplied) {
    Core::ByteArray out(premultiplied.size());
    std::uint8_t* p = out.ptr();
    for (std::size_t i = 0; i + 3 < premultiplied.size(); i += 4) {
        const unsigned a = premultiplied[i + 3];
        // Handled apart, since the division below needs a nonzero alpha.
        if (a == 0) {
            p[i] = p[i + 1] = p[i + 2] = p[i + 3] = 0;
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            // Half of a is added to round to nearest: 64 at alpha 128 becomes 128. The minimum
            // caps a color byte larger than its alpha, which would otherwise exceed 255.
            p[i + c] = static_cast<std::uint8_t>(
                std::min(255u, (premultiplied[i + c] * 255u + a / 2) / a));
        }
        p[i + 3] = static_cast<std::uint8_t>(a);
    }
    return out;
}

void premultiplyInPlace(Core::ByteArray& straight) {
    std::uint8_t* p = straight.ptr();
    for (std::size_t i = 0; i + 3 < straight.size(); i += 4) {
        const unsigned a = p[i + 3];
        // Opaque pixels would come out unchanged, so they are skipped. Otherwise 128 at alpha 128
        // becomes 64, and alpha 0 clears the color.
        if (a == 255) {
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            p[i + c] = static_cast<std::uint8_t>((p[i + c] * a + 127u) / 255u);
        }
    }
}

} // namespace PdfRender
