#pragma once

#include <cstdint>

namespace Drawing::GDIPLUS::Raster {

// Division of a weighted sum of bytes by the sum of its weights, as a
// multiplication and a shift: the blur divides every sample of a page, and a
// hardware division per sample costs more than the weighting itself.
//
// For a divisor d and a numerator n <= 255 d, with m = floor(2^55 / d) + 1,
// (n m) >> 55 is floor(n / d) exactly while 255 d^2 < 2^55 (d below about
// 11.8 million), and n m stays below 2^64. Larger divisors are divided.
class ExactDivision {
public:
    static constexpr std::int64_t kLargestDivisor = 11'000'000;

    explicit ExactDivision(std::int64_t divisor)
        : d(divisor),
          multiplier(divisor <= kLargestDivisor
                         ? (std::uint64_t{1} << kShift) / static_cast<std::uint64_t>(divisor) + 1
                         : 0) {}

    // numerator: 0 to 255 x divisor.
    std::int64_t quotientOf(std::int64_t numerator) const {
        if (multiplier == 0) {
            return numerator / d;
        }
        return static_cast<std::int64_t>((static_cast<std::uint64_t>(numerator) * multiplier) >>
                                         kShift);
    }

private:
    static constexpr int kShift = 55;
    std::int64_t d;
    std::uint64_t multiplier;
};

} // namespace Drawing::GDIPLUS::Raster
