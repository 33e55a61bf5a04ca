/*
 * Draws an image under an affine transform by sampling it in software instead of leaving the
 * scaling to Cairo. paintResampled walks the device pixels inside the clip, maps each centre back
 * through the inverse transform, and picks or blends image pixels into a temporary surface. That
 * surface is then painted one to one, so the context's clip and operator still apply. A separate
 * check tells whether the transformed image leaves the safe coordinate range.
 */
#include "imaging/ResampledImage.h"

#include "core/CairoPtr.h"
#include "geometry/DeviceRange.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

namespace Gdiplus::detail {
namespace {

// An ARGB32 (premultiplied) view of source: itself, or a copy for other formats.
SurfacePtr argbOf(cairo_surface_t* source) {
    if (cairo_image_surface_get_format(source) == CAIRO_FORMAT_ARGB32) {
        return shareSurface(source);
    }
    const int w = cairo_image_surface_get_width(source);
    const int h = cairo_image_surface_get_height(source);
    SurfacePtr copy(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    CairoPtr cr(cairo_create(copy.get()));
    cairo_set_source_surface(cr.get(), source, 0.0, 0.0);
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr.get());
    cairo_surface_flush(copy.get());
    return copy;
}

} // namespace

bool imageBeyondRange(const Affine& toDevice, int width, int height) {
    const std::array<std::array<double, 2>, 4> corners{
        {{0.0, 0.0},
         {static_cast<double>(width), 0.0},
         {0.0, static_cast<double>(height)},
         {static_cast<double>(width), static_cast<double>(height)}}};
    // An affine map takes the rectangle to a parallelogram, so its extremes lie at the corners.
    // The negated test also counts NaN as out of range.
    return std::any_of(corners.begin(), corners.end(), [&](const std::array<double, 2>& c) {
        double x = c[0], y = c[1];
        toDevice.apply(x, y);
        return !(std::fabs(x) <= kSafeCoordinate && std::fabs(y) <= kSafeCoordinate);
    });
}

void paintResampled(cairo_t* cr, cairo_surface_t* source, const Affine& toDevice, bool nearest,
                    int surfaceWidth, int surfaceHeight) {
    if (!toDevice.isInvertible()) {
        return;
    }
    const Affine toImage = toDevice.inverse();
    cairo_surface_flush(source);
    const SurfacePtr image = argbOf(source);
    const int iw = cairo_image_surface_get_width(image.get());
    const int ih = cairo_image_surface_get_height(image.get());
    // Taken from source, since image is ARGB32 by now whatever the original format was.
    const bool opaque = cairo_image_surface_get_format(source) == CAIRO_FORMAT_RGB24;
    const unsigned char* data = cairo_image_surface_get_data(image.get());
    const int stride = cairo_image_surface_get_stride(image.get());
    auto texel = [&](long x, long y) -> std::uint32_t {
        // Outside pixels are transparent even for opaque images, so bilinear edges fade out.
        if (x < 0 || y < 0 || x >= iw || y >= ih) {
            return 0;
        }
        std::uint32_t p;
        std::copy_n(data + y * stride + x * 4, 4, reinterpret_cast<unsigned char*>(&p));
        return opaque ? (p | 0xFF000000u) : p;
    };

    // The device pixels to sample: the clip's extents on the surface (the
    // paint covers the clip, as Cairo's paint of an unbounded pattern does).
    cairo_matrix_t user;
    cairo_get_matrix(cr, &user);
    // With the identity matrix, the clip extents come back in device pixels and the final paint is
    // not transformed again. Each exit below has to restore the user matrix.
    cairo_identity_matrix(cr);
    double cx0, cy0, cx1, cy1;
    cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
    // Other operators, such as SOURCE, can change pixels outside the image too, so for them the
    // whole clip is sampled.
    if (cairo_get_operator(cr) == CAIRO_OPERATOR_OVER) {
        // Over leaves the pixels outside the image as they are: sample only
        // the image's device box (grown by the bilinear fringe).
        double qx0 = INFINITY, qy0 = INFINITY, qx1 = -INFINITY, qy1 = -INFINITY;
        for (const auto& [ux, uy] : {std::pair{-1.0, -1.0}, std::pair{iw + 1.0, -1.0},
                                     std::pair{-1.0, ih + 1.0}, std::pair{iw + 1.0, ih + 1.0}}) {
            double x = ux, y = uy;
            toDevice.apply(x, y);
            qx0 = std::min(qx0, x);
            qy0 = std::min(qy0, y);
            qx1 = std::max(qx1, x);
            qy1 = std::max(qy1, y);
        }
        cx0 = std::max(cx0, qx0);
        cy0 = std::max(cy0, qy0);
        cx1 = std::min(cx1, qx1);
        cy1 = std::min(cy1, qy1);
    }
    auto pixel = [](double v, int limit) {
        // Clamping comes before the cast because converting an out-of-range double to int is
        // undefined.
        return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(limit)));
    };
    const int x0 = pixel(std::floor(cx0), surfaceWidth);
    const int y0 = pixel(std::floor(cy0), surfaceHeight);
    const int x1 = pixel(std::ceil(cx1), surfaceWidth);
    const int y1 = pixel(std::ceil(cy1), surfaceHeight);
    if (x1 <= x0 || y1 <= y0) {
        cairo_set_matrix(cr, &user);
        return;
    }
    SurfacePtr out(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, x1 - x0, y1 - y0));
    unsigned char* outData = cairo_image_surface_get_data(out.get());
    const int outStride = cairo_image_surface_get_stride(out.get());
    for (int j = y0; j < y1; ++j) {
        auto* row = reinterpret_cast<std::uint32_t*>(outData + (j - y0) * outStride);
        for (int i = x0; i < x1; ++i) {
            double sx = i + 0.5, sy = j + 0.5;
            toImage.apply(sx, sy);
            std::uint32_t p = 0;
            // Points this far out would sample as transparent anyway; skipping them also keeps the
            // casts to long in range.
            if (!std::isfinite(sx) || !std::isfinite(sy) || sx < -2.0 || sy < -2.0 ||
                sx > iw + 2.0 || sy > ih + 2.0) {
                p = 0;
            } else if (nearest) {
                // A point exactly on a boundary goes to the lower pixel: sx = 3.0 picks 2, where
                // floor would pick 3. Elsewhere both agree, as 2.5 gives 2.
                p = texel(static_cast<long>(std::ceil(sx)) - 1,
                          static_cast<long>(std::ceil(sy)) - 1);
            } else {
                // Image pixel centres lie at half coordinates. For sx = 3.25, fx is 2.75, so pixel
                // 2 gets weight 0.25 and pixel 3 gets 0.75.
                const double fx = sx - 0.5, fy = sy - 0.5;
                const double bx = std::floor(fx), by = std::floor(fy);
                const double tx = fx - bx, ty = fy - by;
                const auto lx = static_cast<long>(bx), ly = static_cast<long>(by);
                const std::uint32_t q[4] = {texel(lx, ly), texel(lx + 1, ly), texel(lx, ly + 1),
                                            texel(lx + 1, ly + 1)};
                const double w[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
                // Blending premultiplied channels keeps the colour of transparent neighbours out
                // of the result, and with shared weights no colour channel exceeds alpha.
                for (int shift = 0; shift < 32; shift += 8) {
                    double v = 0.0;
                    for (int k = 0; k < 4; ++k) {
                        v += w[k] * static_cast<double>((q[k] >> shift) & 0xFF);
                    }
                    p |= static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L)) << shift;
                }
            }
            row[i - x0] = p;
        }
    }
    // Cairo must be told that the pixels were written behind its back before it uses the surface.
    cairo_surface_mark_dirty(out.get());
    // The whole-pixel offset puts each sample on exactly one device pixel. The context keeps this
    // surface as its source after returning.
    cairo_set_source_surface(cr, out.get(), x0, y0);
    cairo_paint(cr);
    cairo_set_matrix(cr, &user);
}

} // namespace Gdiplus::detail
