/*
 * Turns image streams into pixels: color images become B, G, R, A rows, stencils and soft masks
 * one byte per pixel. The two row readers only move forward through their stream, and decodeImage
 * and decodeStencil are loops that ask them for each row from the top down; decodeSoftMask reads
 * its stream directly. Masks and opacity come afterwards and change only alpha, except that
 * applyMask may first replace the image by a larger one on the mask's grid.
 */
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

// Both sides are widened before the multiplication, so the product is not formed in int. A
// negative side would wrap to a huge count.
std::size_t pixelCount(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

} // namespace

// The product is formed in 64 bits: 65536 x 65536 is 2^32, which would wrap to 0 in 32 bits and
// pass. 16384 x 16384 is exactly 2^28 and is still accepted.
bool isDrawableImageSize(int width, int height) {
    return width > 0 && height > 0 &&
           static_cast<std::int64_t>(width) * static_cast<std::int64_t>(height) <= kMaxPixels;
}

// colorMap is dereferenced in the initialisers, so it must not be null, while a null state merely
// leaves icc_ null. comps_ is declared before stream_, so it is set when the stream is made with
// it. icc_ is borrowed from the per-thread converters, so finish with this reader before asking
// for another converter on the same thread.
ImageRowReader::ImageRowReader(Stream* str, int width, GfxImageColorMap* colorMap,
                               const int* maskColors, GfxState* state)
    : width_(width), comps_(colorMap->getNumPixelComps()), colorMap_(colorMap),
      maskColors_(maskColors),
      stream_(std::make_unique<ImageStream>(str, width, comps_, colorMap->getBits())),
      rgb_(static_cast<std::size_t>(width) * 3), useLine_(colorMap->useRGBLine()),
      icc_(state != nullptr ? iccRowTransformFor(*colorMap, *state) : nullptr) {
    stream_->reset();
}

// Pairs with the reset in the constructor; the body runs before stream_ itself is destroyed.
ImageRowReader::~ImageRowReader() {
    stream_->close();
}

// next_ is the row the stream will deliver next. With next_ at 2, asking for row 4 reads rows 2, 3
// and 4 and returns the last. Null means the stream has ended, which is remembered in ended_, or
// that row v was already passed, since then the loop does not run.
unsigned char* ImageRowReader::lineAt(int v) {
    unsigned char* line = nullptr;
    while (!ended_ && next_ <= v) {
        line = stream_->getLine();
        ended_ = line == nullptr;
        ++next_;
    }
    return ended_ ? nullptr : line;
}

void ImageRowReader::read(int v, std::uint8_t* row) {
    unsigned char* line = lineAt(v);
    if (line == nullptr) {
        std::fill_n(row, static_cast<std::size_t>(width_) * 4, 0); // transparent
        return;
    }
    // All three conversions leave R, G, B triples in rgb_, so the loop after them need not know
    // which one ran. The per-pixel one serves color maps that offer no line conversion.
    if (icc_ != nullptr) {
        icc_->convert(line, rgb_.data(), width_);
    } else if (useLine_) {
        colorMap_->getRGBLine(line, rgb_.data(), width_);
    } else {
        for (int x = 0; x < width_; ++x) {
            GfxRGB c;
            colorMap_->getRGB(line + static_cast<std::size_t>(x) * comps_, &c);
            rgb_[3 * x] = colToByte(c.r);
            rgb_[3 * x + 1] = colToByte(c.g);
            rgb_[3 * x + 2] = colToByte(c.b);
        }
    }
    for (int x = 0; x < width_; ++x) {
        std::uint8_t alpha = 255;
        if (maskColors_ != nullptr) {
            // The color key is compared with the raw samples in line, not with the converted
            // color. Both ends of a range count, and every component must lie in its range: with
            // 250 to 255 for three components, (252, 255, 250) becomes transparent, while (252,
            // 249, 250) fails at the second and stays opaque.
            bool inside = true;
            for (int i = 0; i < comps_ && inside; ++i) {
                const int sample = line[static_cast<std::size_t>(x) * comps_ + i];
                inside = sample >= maskColors_[2 * i] && sample <= maskColors_[2 * i + 1];
            }
            if (inside) {
                alpha = 0;
            }
        }
        row[4 * x] = rgb_[3 * x + 2];
        row[4 * x + 1] = rgb_[3 * x + 1];
        row[4 * x + 2] = rgb_[3 * x];
        row[4 * x + 3] = alpha;
    }
}

// Read as one component of one bit; the samples arrive unpacked, one byte each, so they compare
// directly with painted_.
StencilRowReader::StencilRowReader(Stream* str, int width, bool invert)
    : width_(width), painted_(invert ? 1 : 0),
      stream_(std::make_unique<ImageStream>(str, width, 1, 1)) {
    stream_->reset();
}

StencilRowReader::~StencilRowReader() {
    stream_->close();
}

// Each call must ask for a later row than the one before, because line is set only when this loop
// reads.
void StencilRowReader::read(int v, std::uint8_t* coverage) {
    unsigned char* line = nullptr;
    while (!ended_ && next_ <= v) {
        line = stream_->getLine();
        ended_ = line == nullptr;
        ++next_;
    }
    for (int x = 0; x < width_; ++x) {
        // ended_ is tested first, so a null line is not dereferenced after the stream runs out.
        coverage[x] = !ended_ && line[x] == painted_ ? 255 : 0;
    }
}

std::optional<DecodedImage> decodeImage(Stream* str, int width, int height,
                                        GfxImageColorMap* colorMap, const int* maskColors,
                                        GfxState* state) {
    // These checks come before the reader is made, because its constructor already uses the color
    // map and allocates by width.
    if (str == nullptr || colorMap == nullptr || !colorMap->isOk() ||
        !isDrawableImageSize(width, height)) {
        return std::nullopt;
    }
    DecodedImage image{width, height, Core::ByteArray(pixelCount(width, height) * 4)};
    ImageRowReader rows(str, width, colorMap, maskColors, state);
    for (int y = 0; y < height; ++y) {
        rows.read(y, image.pixels.ptr() + static_cast<std::size_t>(y) * width * 4);
    }
    return image;
}

std::optional<Core::ByteArray> decodeStencil(Stream* str, int width, int height, bool invert) {
    if (str == nullptr || !isDrawableImageSize(width, height)) {
        return std::nullopt;
    }
    Core::ByteArray coverage(pixelCount(width, height));
    StencilRowReader rows(str, width, invert);
    for (int y = 0; y < height; ++y) {
        rows.read(y, coverage.ptr() + static_cast<std::size_t>(y) * width);
    }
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
            // colToByte brings Poppler's fixed-point gray, 0 to 0x10000, to 0 to 255.
            out[x] = colToByte(gray);
        }
    }
    stream.close();
    return alpha;
}

void stencilRow(const std::uint8_t* coverage, int width, std::uint8_t r, std::uint8_t g,
                std::uint8_t b, std::uint8_t* out) {
    // Uncovered pixels are transparent black: with opaque covered ones, the
    // platform can draw the pixels without making a premultiplied copy of
    // them.
    for (int i = 0; i < width; ++i) {
        if (coverage[i] == 0) {
            std::fill_n(out + 4 * i, 4, 0);
            continue;
        }
        // The color is stored unmultiplied: pure red at coverage 128 becomes 0, 0, 255, 128.
        out[4 * i] = b;
        out[4 * i + 1] = g;
        out[4 * i + 2] = r;
        out[4 * i + 3] = coverage[i];
    }
}

// coverage must hold at least width * height bytes.
DecodedImage stencilImage(const Core::ByteArray& coverage, int width, int height, std::uint8_t r,
                          std::uint8_t g, std::uint8_t b) {
    DecodedImage image{width, height, Core::ByteArray(pixelCount(width, height) * 4)};
    for (int y = 0; y < height; ++y) {
        stencilRow(coverage.ptr() + static_cast<std::size_t>(y) * width, width, r, g, b,
                   image.pixels.ptr() + static_cast<std::size_t>(y) * width * 4);
    }
    return image;
}

// A mask without size, or with fewer bytes than its size needs, leaves the image as it is.
void applyMask(DecodedImage& image, const Core::ByteArray& mask, int maskWidth, int maskHeight) {
    if (maskWidth <= 0 || maskHeight <= 0 || mask.size() < pixelCount(maskWidth, maskHeight)) {
        return;
    }
    // If the common grid would be too large to draw, the image keeps its own grid and the sampler
    // picks one mask pixel for each image pixel.
    if (maskIsFiner(maskWidth, maskHeight, image.width, image.height) &&
        isDrawableImageSize(std::max(maskWidth, image.width), std::max(maskHeight, image.height))) {
        // A mask finer than the image keeps its own detail: the image's
        // pixels are repeated onto the mask's grid first.
        const int w = std::max(maskWidth, image.width);
        // The larger side is taken per axis: a 100 x 400 image under a 200 x 100 mask goes onto a
        // 200 x 400 grid.
        const int h = std::max(maskHeight, image.height);
        DecodedImage fine{w, h, Core::ByteArray(pixelCount(w, h) * 4)};
        for (int y = 0; y < h; ++y) {
            // Rounding down keeps sy below image.height: 2 image rows on 5 grid rows are taken as
            // 0, 0, 0, 1, 1.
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
    // Made only now, since the step above may have changed the image's width and height.
    const MaskSampler sampler(mask, maskWidth, maskHeight, image.width, image.height);
    for (int y = 0; y < image.height; ++y) {
        sampler.apply(y, image.pixels.ptr() + static_cast<std::size_t>(y) * image.width * 4);
    }
}

bool maskIsFiner(int maskWidth, int maskHeight, int width, int height) {
    return maskWidth > width || maskHeight > height;
}

// The mask column for each image column is the same in all rows, so it is worked out once: a mask
// 2 wide under 4 pixels gives 0, 0, 1, 1. A width of zero or less gives an empty table and no
// division.
MaskSampler::MaskSampler(const Core::ByteArray& mask, int maskWidth, int maskHeight, int width,
                         int height)
    : mask_(mask), maskWidth_(maskWidth), maskHeight_(maskHeight), height_(height),
      columns_(static_cast<std::size_t>(std::max(width, 0))) {
    for (int x = 0; x < width; ++x) {
        columns_[x] = static_cast<int>(static_cast<std::int64_t>(x) * maskWidth / width);
    }
}

void MaskSampler::apply(int y, std::uint8_t* row) const {
    // y must lie in 0 to height_ - 1, which keeps my inside the mask.
    const int my = static_cast<int>(static_cast<std::int64_t>(y) * maskHeight_ / height_);
    const std::uint8_t* m = mask_.ptr() + static_cast<std::size_t>(my) * maskWidth_;
    for (std::size_t x = 0; x < columns_.size(); ++x) {
        // Adding 127 rounds to nearest: alpha 128 under mask 128 gives 64, and mask 255 leaves
        // alpha unchanged.
        row[4 * x + 3] = static_cast<std::uint8_t>((row[4 * x + 3] * m[columns_[x]] + 127) / 255);
    }
}

void applyOpacity(DecodedImage& image, double opacity) {
    applyOpacity(image.pixels.ptr(), pixelCount(image.width, image.height), opacity);
}

void applyOpacity(std::uint8_t* pixels, std::size_t count, double opacity) {
    // Written as a negation so that NaN, like 1 and above, leaves the pixels alone.
    if (!(opacity < 1.0)) {
        return;
    }
    // An opacity of 0.5 gives a scale of 128, and a negative one gives 0.
    const int scale = static_cast<int>(std::lround(std::clamp(opacity, 0.0, 1.0) * 255.0));
    for (std::size_t i = 0; i < count; ++i) {
        pixels[4 * i + 3] = static_cast<std::uint8_t>((pixels[4 * i + 3] * scale + 127) / 255);
    }
}

} // namespace PdfRender
