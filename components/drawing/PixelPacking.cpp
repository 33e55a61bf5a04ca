#include "PixelPacking.h"

#include "ModelError.h"

#include <algorithm>
#include <cstring>

namespace Drawing::Detail {

namespace {

std::uint32_t premultiplied(const std::uint8_t* bgra) {
    const std::uint32_t alpha = bgra[3];
    const auto scale = [alpha](std::uint32_t c) { return (c * alpha + 127) / 255; };
    return alpha << 24 | scale(bgra[2]) << 16 | scale(bgra[1]) << 8 | scale(bgra[0]);
}

void writeStraight(std::uint32_t argb, std::uint8_t* bgra) {
    const std::uint32_t alpha = argb >> 24;
    if (alpha == 0) {
        std::memset(bgra, 0, 4);
        return;
    }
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
    const int bytesPerPixel = bitmap.getBytesPerPixel();
    const std::size_t stride = static_cast<std::size_t>(bitmap.getStride());
    const std::uint8_t* data = bitmap.getData().ptr();
    const auto sourceRow = [&](int y) { return data + static_cast<std::size_t>(y) * stride; };
    switch (bytesPerPixel) {
    case 1: {
        PixelPlane plane(PixelPlane::Layout::Byte8, width, height);
        for (int y = 0; y < height; ++y) {
            std::memcpy(plane.bytes() +
                            static_cast<std::size_t>(y) * static_cast<std::size_t>(plane.stride),
                        sourceRow(y), static_cast<std::size_t>(width));
        }
        return plane;
    }
    case 3: {
        PixelPlane plane(PixelPlane::Layout::Argb32, width, height);
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* bgr = sourceRow(y);
            std::uint32_t* row = plane.argbRow(y);
            for (int x = 0; x < width; ++x, bgr += 3) {
                row[x] =
                    0xFF000000u | std::uint32_t{bgr[2]} << 16 | std::uint32_t{bgr[1]} << 8 | bgr[0];
            }
        }
        return plane;
    }
    case 4: {
        PixelPlane plane(PixelPlane::Layout::Argb32, width, height);
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* bgra = sourceRow(y);
            std::uint32_t* row = plane.argbRow(y);
            for (int x = 0; x < width; ++x, bgra += 4) {
                row[x] = premultiplied(bgra);
            }
        }
        return plane;
    }
    default:
        raiseModelError("Resampling supports 1, 3 and 4 bytes per pixel only", __FILE_NAME__,
                        __LINE__);
    }
}

void pack(const PixelPlane& plane, int bytesPerPixel, std::uint8_t* target) {
    const auto rowBytes =
        static_cast<std::size_t>(plane.width) * static_cast<std::size_t>(bytesPerPixel);
    for (int y = 0; y < plane.height; ++y) {
        std::uint8_t* out = target + static_cast<std::size_t>(y) * rowBytes;
        if (plane.layout == PixelPlane::Layout::Byte8) {
            std::memcpy(out,
                        plane.bytes() +
                            static_cast<std::size_t>(y) * static_cast<std::size_t>(plane.stride),
                        rowBytes);
            continue;
        }
        const std::uint32_t* row = plane.argbRow(y);
        for (int x = 0; x < plane.width; ++x, out += bytesPerPixel) {
            if (bytesPerPixel == 4) {
                writeStraight(row[x], out);
            } else {
                out[0] = static_cast<std::uint8_t>(row[x] & 0xFF);
                out[1] = static_cast<std::uint8_t>(row[x] >> 8 & 0xFF);
                out[2] = static_cast<std::uint8_t>(row[x] >> 16 & 0xFF);
            }
        }
    }
}

} // namespace Drawing::Detail
