#include "raster/NeuQuant.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

namespace Drawing::GDIPLUS::Raster {

namespace {

constexpr int kCycles = 100;
// Colors are learned at 16 times their byte value.
constexpr int kColorShift = 4;
// Frequencies and biases are fixed-point numbers with 16 fraction bits.
constexpr int kFixedShift = 16;
constexpr int kInitialFrequency = (1 << kFixedShift) / NeuQuant::kNetworkSize;
// Beta = 1/1024: every entry's frequency decays by frequency >> 10 per visit;
// the nearest entry gains beta (64) and its bias drops by beta x gamma.
constexpr int kBetaShift = 10;
constexpr int kBeta = (1 << kFixedShift) >> kBetaShift;
constexpr int kGammaShift = 10;
constexpr int kBetaGamma = (1 << kFixedShift) << (kGammaShift - kBetaShift);
// A bias in the units of a learned color distance.
constexpr int kBiasToDistanceShift = kFixedShift - kColorShift;
// Learning rate in units of 1/1024.
constexpr int kRateShift = 10;
constexpr int kInitialRate = 1 << kRateShift;
// Radius in units of 1/64 of an entry, starting at 32 entries.
constexpr int kRadiusShift = 6;
constexpr int kInitialRadius = 32 << kRadiusShift;
constexpr int kRadiusDecrement = 30;
// Neighbour weights: rate x (1 - (i / radius)^2) in units of 1/256.
constexpr int kRadiusWeightShift = 8;
constexpr int kNeighbourShift = kRateShift + kRadiusWeightShift;
// Sample steps, in pixels: the first prime that does not divide the length.
constexpr int kPrimes[] = {499, 491, 487, 503};
// Larger than any distance of byte colors (3 x 255).
constexpr int kNoDistance = 1000;

int stepFor(std::size_t length) {
    for (int i = 0; i < 3; ++i) {
        if (length % static_cast<std::size_t>(kPrimes[i]) != 0) {
            return 3 * kPrimes[i];
        }
    }
    return 3 * kPrimes[3];
}

// Moves one learned color toward the target by weight / 2^shift of the gap.
void pull(int& color, int target, std::int64_t weight, int shift) {
    color -= static_cast<int>(weight * (color - target) / (std::int64_t{1} << shift));
}

// The neighbourhood radius in whole entries; a radius of 1 or less moves no
// neighbour.
int wholeEntries(int radius) {
    const int entries = radius >> kRadiusShift;
    return entries <= 1 ? 0 : entries;
}

} // namespace

NeuQuant::NeuQuant(const std::uint8_t* pixels, std::size_t bytes, int factor)
    : picture(pixels), length(pixels != nullptr ? bytes / 3 * 3 : 0),
      sampleFactor(std::clamp(factor, 1, kFastestSampleFactor)) {}

void NeuQuant::initialise() {
    for (int i = 0; i < kNetworkSize; ++i) {
        const int gray = (i << (kColorShift + 8)) / kNetworkSize;
        network[static_cast<std::size_t>(i)] = Entry{gray, gray, gray, 0};
        frequency[static_cast<std::size_t>(i)] = kInitialFrequency;
        bias[static_cast<std::size_t>(i)] = 0;
    }
}

void NeuQuant::learn() {
    initialise();
    const std::size_t samples = length / (3u * static_cast<std::size_t>(sampleFactor));
    // Small pictures have fewer than 100 samples: adjust after every one.
    const std::size_t interval = std::max<std::size_t>(1, samples / kCycles);
    const int rateDecrement = 30 + (sampleFactor - 1) / 3;
    const std::size_t step = static_cast<std::size_t>(stepFor(length));

    int rate = kInitialRate;
    int radius = kInitialRadius;
    int entries = wholeEntries(radius);
    setRadiusWeights(rate, entries);

    std::size_t position = 0;
    for (std::size_t visit = 1; visit <= samples; ++visit) {
        const int blue = picture[position] << kColorShift;
        const int green = picture[position + 1] << kColorShift;
        const int red = picture[position + 2] << kColorShift;
        const int winner = contest(blue, green, red);
        moveWinner(rate, winner, blue, green, red);
        if (entries != 0) {
            moveNeighbours(entries, winner, blue, green, red);
        }
        // Wraps around the end; a step longer than the picture wraps again.
        position = (position + step) % length;
        if (visit % interval == 0) {
            rate -= rate / rateDecrement;
            radius -= radius / kRadiusDecrement;
            entries = wholeEntries(radius);
            setRadiusWeights(rate, entries);
        }
    }
    unbias();
    buildIndex();
}

void NeuQuant::setRadiusWeights(int rate, int entries) {
    const int squared = entries * entries;
    for (int i = 0; i < entries; ++i) {
        radiusWeights[static_cast<std::size_t>(i)] =
            rate * (((squared - i * i) << kRadiusWeightShift) / squared);
    }
}

int NeuQuant::contest(int blue, int green, int red) {
    int bestDistance = INT_MAX;
    int bestBiasedDistance = INT_MAX;
    int nearestEntry = 0;
    int winner = 0;
    for (int i = 0; i < kNetworkSize; ++i) {
        const std::size_t e = static_cast<std::size_t>(i);
        const Entry& n = network[e];
        const int distance = std::abs(n[0] - blue) + std::abs(n[1] - green) + std::abs(n[2] - red);
        if (distance < bestDistance) {
            bestDistance = distance;
            nearestEntry = i;
        }
        // Frequent winners carry a negative bias, which lengthens their
        // distance (the shift floors, as the bias is signed).
        const int biased = distance - (bias[e] >> kBiasToDistanceShift);
        if (biased < bestBiasedDistance) {
            bestBiasedDistance = biased;
            winner = i;
        }
        const int decay = frequency[e] >> kBetaShift;
        frequency[e] -= decay;
        bias[e] += decay << kGammaShift;
    }
    // Every step keeps bias + 1024 x frequency at its initial 2^18, and the
    // frequency stays below 2^17, so the bias stays within 27 bits.
    frequency[static_cast<std::size_t>(nearestEntry)] += kBeta;
    bias[static_cast<std::size_t>(nearestEntry)] -= kBetaGamma;
    return winner;
}

void NeuQuant::moveWinner(int rate, int winner, int blue, int green, int red) {
    Entry& n = network[static_cast<std::size_t>(winner)];
    pull(n[0], blue, rate, kRateShift);
    pull(n[1], green, rate, kRateShift);
    pull(n[2], red, rate, kRateShift);
}

void NeuQuant::moveNeighbours(int entries, int winner, int blue, int green, int red) {
    // Exclusive bounds of the neighbourhood, on both sides of the winner.
    const int low = std::max(winner - entries, -1);
    const int high = std::min(winner + entries, kNetworkSize);
    int above = winner + 1;
    int below = winner - 1;
    // Distance 1 first; at most entries - 1, within radiusWeights.
    for (int distance = 1; above < high || below > low; ++distance) {
        const int weight = radiusWeights[static_cast<std::size_t>(distance)];
        if (above < high) {
            Entry& n = network[static_cast<std::size_t>(above++)];
            pull(n[0], blue, weight, kNeighbourShift);
            pull(n[1], green, weight, kNeighbourShift);
            pull(n[2], red, weight, kNeighbourShift);
        }
        if (below > low) {
            Entry& n = network[static_cast<std::size_t>(below--)];
            pull(n[0], blue, weight, kNeighbourShift);
            pull(n[1], green, weight, kNeighbourShift);
            pull(n[2], red, weight, kNeighbourShift);
        }
    }
}

void NeuQuant::unbias() {
    for (int i = 0; i < kNetworkSize; ++i) {
        Entry& n = network[static_cast<std::size_t>(i)];
        // Learned colors stay between the pixels they were pulled toward,
        // so they come back as bytes.
        for (int c = 0; c < 3; ++c) {
            n[static_cast<std::size_t>(c)] =
                std::clamp(n[static_cast<std::size_t>(c)] >> kColorShift, 0, 255);
        }
        n[3] = i;
    }
}

void NeuQuant::buildIndex() {
    // Selection sort by green, whole entries at a time; greenIndex[g] is the
    // middle of the run of entries with green g, or the first entry above
    // it for green values no entry has.
    int previousGreen = 0;
    int runStart = 0;
    for (int i = 0; i < kNetworkSize; ++i) {
        int smallest = i;
        for (int j = i + 1; j < kNetworkSize; ++j) {
            if (network[static_cast<std::size_t>(j)][1] <
                network[static_cast<std::size_t>(smallest)][1]) {
                smallest = j;
            }
        }
        if (smallest != i) {
            std::swap(network[static_cast<std::size_t>(i)],
                      network[static_cast<std::size_t>(smallest)]);
        }
        const int green = network[static_cast<std::size_t>(i)][1];
        if (green != previousGreen) {
            greenIndex[static_cast<std::size_t>(previousGreen)] = (runStart + i) >> 1;
            for (int g = previousGreen + 1; g < green; ++g) {
                greenIndex[static_cast<std::size_t>(g)] = i;
            }
            previousGreen = green;
            runStart = i;
        }
    }
    constexpr int kLast = kNetworkSize - 1;
    greenIndex[static_cast<std::size_t>(previousGreen)] = (runStart + kLast) >> 1;
    for (int g = previousGreen + 1; g < kNetworkSize; ++g) {
        greenIndex[static_cast<std::size_t>(g)] = kLast;
    }
}

std::array<ARGB, NeuQuant::kNetworkSize> NeuQuant::palette() const {
    std::array<ARGB, kNetworkSize> colors{};
    for (const Entry& n : network) {
        colors[static_cast<std::size_t>(n[3])] = 0xFF000000u | static_cast<ARGB>(n[2]) << 16 |
                                                 static_cast<ARGB>(n[1]) << 8 |
                                                 static_cast<ARGB>(n[0]);
    }
    return colors;
}

int NeuQuant::nearest(std::uint8_t blue, std::uint8_t green, std::uint8_t red) const {
    // Outward from the index position in both directions; a side stops once
    // its green difference alone reaches the best distance so far.
    int bestDistance = kNoDistance;
    int best = 0;
    int above = greenIndex[green];
    int below = above - 1;
    auto consider = [&](const Entry& n) {
        int distance = std::abs(n[1] - green) + std::abs(n[0] - blue);
        if (distance < bestDistance) {
            distance += std::abs(n[2] - red);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = n[3];
            }
        }
    };
    while (above < kNetworkSize || below >= 0) {
        if (above < kNetworkSize) {
            const Entry& n = network[static_cast<std::size_t>(above)];
            if (n[1] - green >= bestDistance) {
                above = kNetworkSize;
            } else {
                ++above;
                consider(n);
            }
        }
        if (below >= 0) {
            const Entry& n = network[static_cast<std::size_t>(below)];
            if (green - n[1] >= bestDistance) {
                below = -1;
            } else {
                --below;
                consider(n);
            }
        }
    }
    return best;
}

} // namespace Drawing::GDIPLUS::Raster
