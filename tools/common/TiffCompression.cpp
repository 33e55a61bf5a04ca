/*
 * Holds two tables in the same order, so that a position found in one can be used in the other:
 * "lzw" is kNames[3], and kBySetting[3] is Lzw, whose setting is 3.
 */
#include "TiffCompression.h"

#include <array>

namespace Tools {

namespace {

// In the order of the encoding properties' settings (0 none ... 4 RLE).
constexpr std::array<TiffCompression, 5> kBySetting = {
    TiffCompression::None, TiffCompression::Ccitt3, TiffCompression::Ccitt4, TiffCompression::Lzw,
    TiffCompression::Rle};
constexpr std::array<std::string_view, 5> kNames = {"none", "ccitt3", "ccitt4", "lzw", "rle"};

} // namespace

std::optional<TiffCompression> tiffCompressionNamed(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            return kBySetting[i];
        }
    }
    return std::nullopt;
}

std::optional<TiffCompression> tiffCompressionNumbered(int setting) {
    // Tested before the cast, since a negative setting would turn into a huge index.
    if (setting < 0 || setting >= static_cast<int>(kBySetting.size())) {
        return std::nullopt;
    }
    return kBySetting[static_cast<std::size_t>(setting)];
}

std::int32_t encodingSetting(TiffCompression compression) {
    for (std::size_t i = 0; i < kBySetting.size(); ++i) {
        if (kBySetting[i] == compression) {
            return static_cast<std::int32_t>(i);
        }
    }
    // Reached only by a value outside the table; 0 is the setting of None.
    return 0;
}

} // namespace Tools
