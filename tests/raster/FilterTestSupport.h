#pragma once

#include "Core/AutoPtr.h"
#include "Core/SmartPtr.h"
#include "Drawing/Image.h"
#include "platform/Gdiplus.h"
#include "raster/BitmapOutputContext.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace FilterTests {

using Core::SmartPtr;
using Drawing::GDIPLUS::BitmapOutputContext;

// Straight ARGB words, row after row.
using ArgbPixels = std::vector<ARGB>;
// Packed blue, green, red bytes, row after row.
using BgrPixels = std::vector<std::uint8_t>;

constexpr ARGB argb(unsigned a, unsigned r, unsigned g, unsigned b) {
    return static_cast<ARGB>(a << 24 | r << 16 | g << 8 | b);
}
constexpr unsigned alphaOf(ARGB c) {
    return c >> 24;
}
constexpr unsigned redOf(ARGB c) {
    return (c >> 16) & 0xFFu;
}
constexpr unsigned greenOf(ARGB c) {
    return (c >> 8) & 0xFFu;
}
constexpr unsigned blueOf(ARGB c) {
    return c & 0xFFu;
}

// A bitmap in format whose pixel (x, y) is color(x, y), straight ARGB,
// written through a 32-bit lock (so stored as the format stores it).
std::unique_ptr<Gdiplus::Bitmap> makeBitmap(int width, int height, Gdiplus::PixelFormat format,
                                            const std::function<ARGB(int, int)>& color);
// Every pixel through a 32-bit ARGB lock.
ArgbPixels readArgb(Gdiplus::Bitmap& bitmap);
// Every pixel through a 24-bit lock, rows packed.
BgrPixels readBgr(Gdiplus::Bitmap& bitmap);
// The raw rows of a lock in the bitmap's own format, packed to their
// minimal length (bits per pixel x width, rounded up to bytes).
std::vector<std::uint8_t> readRaw(Gdiplus::Bitmap& bitmap);
// The palette entries of a bitmap.
std::vector<ARGB> paletteOf(Gdiplus::Bitmap& bitmap);

// A model image of width x height pixels, pixel (x, y) = color(x, y).
SmartPtr<Drawing::Image> makeImage(int width, int height,
                                   const std::function<ARGB(int, int)>& color);

// One blur pass computed sample by sample from its definition: the weighted
// average over the clipped window of the line, divided by the weights used.
// region null for the whole picture. A kernel of fewer than two taps gives a
// plain copy.
BgrPixels referenceBlurPass(const BgrPixels& source, int width, int height,
                            const std::vector<int>& kernel, bool horizontal,
                            const Gdiplus::Rect* region, unsigned channelMask, bool copyOthers);

// FNV-1a over everything folded in.
class Checksum {
public:
    void add(const void* bytes, std::size_t size);
    template <class T> void add(const std::vector<T>& values) {
        add(values.data(), values.size() * sizeof(T));
    }
    void add(std::uint32_t value) { add(&value, sizeof value); }
    std::uint64_t value() const { return hash; }

private:
    std::uint64_t hash = 14695981039346656037ull;
};

// A seeded generator whose draws are the same with every standard library
// (std::mt19937's sequence is fixed by the standard, its distributions are not).
class Random {
public:
    explicit Random(std::uint32_t seed) : engine(seed) {}
    // 0 <= value < bound
    std::uint32_t below(std::uint32_t bound) {
        return static_cast<std::uint32_t>(engine() % bound);
    }
    int between(int low, int high) {
        return low + static_cast<int>(below(static_cast<std::uint32_t>(high - low + 1)));
    }
    // low <= value < high, in steps of 1/1000
    float uniform(float low, float high) {
        return low + (high - low) * static_cast<float>(below(1000)) / 1000.0f;
    }

private:
    std::mt19937 engine;
};

// A bitmap context whose page bitmap and color reduction tests can reach.
class FilterContext : public BitmapOutputContext {
public:
    using BitmapOutputContext::BitmapOutputContext;
    Gdiplus::Bitmap& page() { return *pageBitmap; }
    // processColorReduction with the given mode in the properties.
    Core::AutoPtr<Gdiplus::Bitmap> reduce(Gdiplus::Bitmap* source, int mode) {
        encodingProperties.colorReduction = mode;
        return processColorReduction(source);
    }
};

// A context for PNG pages of width x height units at 96 dpi, no smoothing,
// transparent or white, with its page started.
SmartPtr<FilterContext> startedContext(float width, float height, bool transparent);

} // namespace FilterTests
