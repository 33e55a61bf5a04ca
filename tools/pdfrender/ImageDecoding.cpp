#include "ImageDecoding.h"

#include "GfxState.h"
#include "IccRowTransform.h"
#include "Stream.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace PdfRender {

namespace {

constexpr std::int64_t kMaxPixels = std::int64_t{1} << 28;

std::size_t pixelCount(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

} // namespace

bool isDrawableImageSize(int width, int height) {
    return width > 0 && height > 0 &&
           static_cast<std::int64_t>(width) * static_cast<std::int64_t>(height) <= kMaxPixels;
}

std::optional<DecodedImage> decodeImage(Stream* str, int width, int height,
                                        GfxImageColorMap* colorMap, const int* maskColors,
                                        GfxState* state) {
    if (str == nullptr || colorMap == nullptr || !colorMap->isOk() ||
        !isDrawableImageSize(width, height)) {
        return std::nullopt;
    }
    const int comps = colorMap->getNumPixelComps();
    const int bits = colorMap->getBits();
    DecodedImage image{width, height, Core::ByteArray(pixelCount(width, height) * 4)};
    ImageStream stream(str, width, comps, bits);
    stream.reset();
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * 3);
    const bool useLine = colorMap->useRGBLine();
    IccRowTransform* icc = state != nullptr ? iccRowTransformFor(*colorMap, *state) : nullptr;
    for (int y = 0; y < height; ++y) {
        unsigned char* line = stream.getLine();
        if (line == nullptr) {
            break; // the rest stays transparent
        }
        if (icc != nullptr) {
            icc->convert(line, rgb.data(), width);
        } else if (useLine) {
            colorMap->getRGBLine(line, rgb.data(), width);
        } else {
            for (int x = 0; x < width; ++x) {
                GfxRGB c;
                colorMap->getRGB(line + static_cast<std::size_t>(x) * comps, &c);
                rgb[3 * x] = colToByte(c.r);
                rgb[3 * x + 1] = colToByte(c.g);
                rgb[3 * x + 2] = colToByte(c.b);
            }
        }
        std::uint8_t* row = image.pixels.ptr() + static_cast<std::size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            std::uint8_t alpha = 255;
            if (maskColors != nullptr) {
                bool inside = true;
                for (int i = 0; i < comps && inside; ++i) {
                    const int v = line[static_cast<std::size_t>(x) * comps + i];
                    inside = v >= maskColors[2 * i] && v <= maskColors[2 * i + 1];
                }
                if (inside) {
                    alpha = 0;
                }
            }
            row[4 * x] = rgb[3 * x + 2];
            row[4 * x + 1] = rgb[3 * x + 1];
            row[4 * x + 2] = rgb[3 * x];
            row[4 * x + 3] = alpha;
        }
    }
    stream.close();
    return image;
}

std::optional<Core::ByteArray> decodeStencil(Stream* str, int width, int height, bool invert) {
    if (str == nullptr || !isDrawableImageSize(width, height)) {
        return std::nullopt;
    }
    Core::ByteArray coverage(pixelCount(width, height));
    ImageStream stream(str, width, 1, 1);
    stream.reset();
    const unsigned char painted = invert ? 1 : 0;
    for (int y = 0; y < height; ++y) {
        unsigned char* line = stream.getLine();
        if (line == nullptr) {
            break;
        }
        std::uint8_t* out = coverage.ptr() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            out[x] = line[x] == painted ? 255 : 0;
        }
    }
    stream.close();
    return coverage;
}

std::optional<Core::ByteArray> decodeSoftMask(Stream* str, int width, int height,
                                              GfxImageColorMap* colorMap) {
    if (str == nullptr || colorMap == nullptr || !colorMap->isOk() ||
        !isDrawableImageSize(width, height)) {
        return std::nullopt;
    }
    Core::ByteArray alpha(pixelCount(width, height));
    ImageStream stream(str, width, colorMap->getNumPixelComps(), colorMap->getBits());
    stream.reset();
    for (int y = 0; y < height; ++y) {
        unsigned char* line = stream.getLine();
        if (line == nullptr) {
            break;
        }
        std::uint8_t* out = alpha.ptr() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            GfxGray gray;
            colorMap->getGray(line + static_cast<std::size_t>(x) * colorMap->getNumPixelComps(),
                              &gray);
            out[x] = colToByte(gray);
        }
    }
    stream.close();
    return alpha;
}

DecodedImage stencilImage(const Core::ByteArray& coverage, int width, int height, std::uint8_t r,
                          std::uint8_t g, std::uint8_t b) {
    DecodedImage image{width, height, Core::ByteArray(pixelCount(width, height) * 4)};
    const std::uint8_t* in = coverage.ptr();
    std::uint8_t* out = image.pixels.ptr();
    const std::size_t n = pixelCount(width, height);
    // Uncovered pixels stay transparent black (the array starts zeroed): with
    // opaque covered ones, the platform can draw the pixels without making a
    // premultiplied copy of them.
    for (std::size_t i = 0; i < n; ++i) {
        if (in[i] == 0) {
            continue;
        }
        out[4 * i] = b;
        out[4 * i + 1] = g;
        out[4 * i + 2] = r;
        out[4 * i + 3] = in[i];
    }
    return image;
}

void applyMask(DecodedImage& image, const Core::ByteArray& mask, int maskWidth, int maskHeight) {
    if (maskWidth <= 0 || maskHeight <= 0 || mask.size() < pixelCount(maskWidth, maskHeight)) {
        return;
    }
    if ((maskWidth > image.width || maskHeight > image.height) &&
        isDrawableImageSize(std::max(maskWidth, image.width), std::max(maskHeight, image.height))) {
        // A mask finer than the image keeps its own detail: the image's
        // pixels are repeated onto the mask's grid first.
        const int w = std::max(maskWidth, image.width);
        const int h = std::max(maskHeight, image.height);
        DecodedImage fine{w, h, Core::ByteArray(pixelCount(w, h) * 4)};
        for (int y = 0; y < h; ++y) {
            const auto sy =
                static_cast<std::size_t>(static_cast<std::int64_t>(y) * image.height / h);
            const std::uint8_t* src =
                image.pixels.ptr() + sy * static_cast<std::size_t>(image.width) * 4;
            std::uint8_t* dst = fine.pixels.ptr() + static_cast<std::size_t>(y) * w * 4;
            for (int x = 0; x < w; ++x) {
                const auto sx =
                    static_cast<std::size_t>(static_cast<std::int64_t>(x) * image.width / w);
                std::memcpy(dst + static_cast<std::size_t>(x) * 4, src + sx * 4, 4);
            }
        }
        image = std::move(fine);
    }
    std::vector<int> columns(static_cast<std::size_t>(image.width));
    for (int x = 0; x < image.width; ++x) {
        columns[x] = static_cast<int>(static_cast<std::int64_t>(x) * maskWidth / image.width);
    }
    for (int y = 0; y < image.height; ++y) {
        const int my = static_cast<int>(static_cast<std::int64_t>(y) * maskHeight / image.height);
        const std::uint8_t* m = mask.ptr() + static_cast<std::size_t>(my) * maskWidth;
        std::uint8_t* row = image.pixels.ptr() + static_cast<std::size_t>(y) * image.width * 4;
        for (int x = 0; x < image.width; ++x) {
            row[4 * x + 3] =
                static_cast<std::uint8_t>((row[4 * x + 3] * m[columns[x]] + 127) / 255);
        }
    }
}

void applyOpacity(DecodedImage& image, double opacity) {
    if (!(opacity < 1.0)) {
        return;
    }
    const int scale = static_cast<int>(std::lround(std::clamp(opacity, 0.0, 1.0) * 255.0));
    const std::size_t n = pixelCount(image.width, image.height);
    std::uint8_t* p = image.pixels.ptr();
    for (std::size_t i = 0; i < n; ++i) {
        p[4 * i + 3] = static_cast<std::uint8_t>((p[4 * i + 3] * scale + 127) / 255);
    }
}

} // namespace PdfRender
