#pragma once

#include "platform/WinTypes.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace Drawing::GDIPLUS::Raster {

// The NeuQuant color quantizer: a one-dimensional self-organising network of
// 256 colors that learns a picture from a sample of its pixels, then maps
// every color to its nearest learned color.
//
// Learning visits length / (3 x sample factor) pixels, spread over the whole
// picture by a prime step, in 100 cycles; each visit pulls the winning entry
// (the nearest, handicapped by how often it already won) and its neighbours
// within the current radius toward the pixel. Colors are scaled by 16 while
// learning, frequencies and biases by 2^16. After learning, the colors are
// scaled back, the entries sorted by green, and an index by green value
// starts each nearest-color search near the right place.
//
// The picture is read, not copied: packed blue, green, red bytes, length a
// whole number of pixels. It must live until learn() returns. Pictures too
// small for 100 cycles (fewer than 100 sampled pixels) lower the rate and
// radius after every visit; a picture of fewer than 3 x sample factor bytes
// samples nothing and keeps the initial gray ramp.
class NeuQuant {
public:
    static constexpr int kNetworkSize = 256;
    // The setting that samples one pixel in 30, the fastest; 1 samples all.
    static constexpr int kFastestSampleFactor = 30;

    // sampleFactor is kept within 1 to 30; length is rounded down to whole
    // pixels.
    NeuQuant(const std::uint8_t* picture, std::size_t length, int sampleFactor);

    // Learns the picture and prepares the search; call once, before the rest.
    void learn();

    // Opaque ARGB of each entry, in the order the indices of nearest() use.
    std::array<ARGB, kNetworkSize> palette() const;

    // The entry nearest to the color by the sum of the absolute differences
    // of blue, green and red.
    int nearest(std::uint8_t blue, std::uint8_t green, std::uint8_t red) const;

private:
    // Blue, green, red and, once learned, the entry's palette position.
    using Entry = std::array<int, 4>;
    static constexpr int kMaxRadius = 32;

    void initialise();
    int contest(int blue, int green, int red);
    void moveWinner(int rate, int winner, int blue, int green, int red);
    void moveNeighbours(int radius, int winner, int blue, int green, int red);
    void setRadiusWeights(int rate, int entries);
    void unbias();
    void buildIndex();

    const std::uint8_t* picture;
    std::size_t length;
    int sampleFactor;
    std::array<Entry, kNetworkSize> network{};
    std::array<int, kNetworkSize> greenIndex{};
    std::array<int, kNetworkSize> bias{};
    std::array<int, kNetworkSize> frequency{};
    std::array<int, kMaxRadius> radiusWeights{};
};

} // namespace Drawing::GDIPLUS::Raster
