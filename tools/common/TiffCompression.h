#pragma once
// The compression of the TIFF files a tool writes.

#include <cstdint>
#include <optional>
#include <string_view>

namespace Tools {

enum class TiffCompression { None, Ccitt3, Ccitt4, Lzw, Rle };

// By name: "none", "ccitt3", "ccitt4", "lzw" or "rle".
std::optional<TiffCompression> tiffCompressionNamed(std::string_view name);

// By the number of the encoding properties' setting, 0 to 4.
std::optional<TiffCompression> tiffCompressionNumbered(int setting);

// The tiffCompression setting of Drawing::ImageEncodingProperties.
std::int32_t encodingSetting(TiffCompression compression);

} // namespace Tools
