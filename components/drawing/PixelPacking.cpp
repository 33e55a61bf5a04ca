/*
 * Converts between bitmap bytes and the plane of premultiplied 32-bit words that scaling works on.
 * Pixels come in through sourcePlane, which hands out the bitmap's own rows if they can serve as
 * they are and otherwise falls back to unpack's copy. Results leave through pack, which turns
 * words back into bytes row by row. The two anonymous helpers are the per-pixel halves of that
 * round trip, and no state is kept between calls.
 */
#include "PixelPacking.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace Drawing::detail {

namespace {

std::uint32_t premultiplied(const std::uint8_t* bgra) {
    const std::uint32_t alpha = bgra[3];
    // Adding 127 before dividing by 255 rounds to the nearest value: color 200 at alpha 128 gives
    // 25727 / 255 = 100.
    const auto scale = [alpha](std::uint32_t c) { return (c * alpha + 127) / 255; };
    return alpha << 24 | scale(bgra[2]) << 16 | scale(bgra[1]) << 8 | scale(bgra[0]);
}

void writeStraight(std::uint32_t argb, std::uint8_t* bgra) {
    const std::uint32_t alpha = argb >> 24;
    // Alpha 0 has to leave here, since the code below divides by alpha.
    if (alpha == 0) {
        std::memset(bgra, 0, 4);
        return;
    }
    // Undoes the premultiplication to within rounding: 100 at alpha 128 gives 25564 / 128 = 199,
    // where 200 may have gone in. A color above its alpha would pass 255 (130 at alpha 128 gives
    // 259), and the cap keeps the cast from wrapping that to 3.
    const auto unscale = [alpha](std::uint32_t c) {
        return static_cast<std::uint8_t>(
            std::min<std::uint32_t>(255, (c * 255 + alpha / 2) / alpha));
    };
    bgra[0] = unscale(argb & 0xFF);
    bgra[1] = unscale(argb >> 8 & 0xFF);
    bgra[2] = unscale(argb >> 16 & 0xFF);
    bgra[3] = static_cast<std::uint8_t>(alpha);
}

} // namespace

PixelPlane unpack(const Bitmap& bitmap) {
    const int width = bitmap.getWidth();
    const int height = bitmap.getHeight();
    const bool opaque = bitmap.getBytesPerPixel() == 3;
    const std::size_t stride = static_cast<std::size_t>(bitmap.getStride());
    const std::uint8_t* data = bitmap.getData().ptr();
    PixelPlane plane(width, height);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = data + static_cast<std::size_t>(y) * stride;
        std::uint32_t* row = plane.argbRow(y);
        if (opaque) {
            for (int x = 0; x < width; ++x, in += 3) {
                row[x] =
                    0xFF000000u | std::uint32_t{in[2]} << 16 | std::uint32_t{in[1]} << 8 | in[0];
            }
        } else {
            for (int x = 0; x < width; ++x, in += 4) {
                row[x] = premultiplied(in);
            }
        }
    }
    return plane;
}

PixelPlane sourcePlane(const Bitmap& bitmap) {
    const int width = bitmap.getWidth();
    const int height = bitmap.getHeight();
    const std::size_t stride = static_cast<std::size_t>(bitmap.getStride());
    const std::uint8_t* data = bitmap.getData().ptr();
    // B, G, R, 255 in memory is the little-endian word 0xFFRRGGBB: an opaque
    // pixel premultiplied is itself.
    const bool words = std::endian::native == std::endian::little &&
                       bitmap.getBytesPerPixel() == 4 && stride % 4 == 0 &&
                       reinterpret_cast<std::uintptr_t>(data) % alignof(std::uint32_t) == 0;
    bool opaque = words;
    for (int y = 0; opaque && y < height; ++y) {
        const std::uint8_t* in = data + static_cast<std::size_t>(y) * stride;
        // ANDing the alphas leaves 0xFF only if each one in the row is 0xFF; the first row that
        // fails ends the scan.
        std::uint8_t all = 0xFF;
        for (int x = 0; x < width; ++x) {
            all &= in[4 * x + 3];
        }
        opaque = all == 0xFF;
    }
    if (!opaque) {
        return unpack(bitmap);
    }
    return PixelPlane::borrowing(width, height, static_cast<int>(stride),
                                 reinterpret_cast<const std::uint32_t*>(data));
}

void pack(const PixelPlane& plane, int bytesPerPixel, std::uint8_t* target) {
    const auto rowBytes =
        static_cast<std::size_t>(plane.width) * static_cast<std::size_t>(bytesPerPixel);
    for (int y = 0; y < plane.height; ++y) {
        std::uint8_t* out = target + static_cast<std::size_t>(y) * rowBytes;
        const std::uint32_t* row = plane.argbRow(y);
        for (int x = 0; x < plane.width; ++x, out += bytesPerPixel) {
            if (bytesPerPixel == 4) {
                writeStraight(row[x], out);
            } else {
                // There is no division by alpha here, so the colors come out right only for words
                // with alpha 255, as unpack makes from 3-byte pixels.
                out[0] = static_cast<std::uint8_t>(row[x] & 0xFF);
                out[1] = static_cast<std::uint8_t>(row[x] >> 8 & 0xFF);
                out[2] = static_cast<std::uint8_t>(row[x] >> 16 & 0xFF);
            }
        }
    }
}

} // namespace Drawing::detail
