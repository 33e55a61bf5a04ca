/*
 * Keeps a 128-bit pixel hash and spells it out as a text key on request.
 */
#include "PixelHashImage.h"

#include <string>

namespace Drawing::GP {

GPImage::~GPImage() = default;

namespace detail {

PixelHashImage::PixelHashImage(XXH128_hash_t pixelHash) : hash(pixelHash) {}

PixelHashImage::~PixelHashImage() = default;

Core::String PixelHashImage::getHashKey() const {
    XXH128_canonical_t canonical;
    XXH128_canonicalFromHash(&canonical, hash); // big-endian bytes, the same on every machine
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * sizeof(canonical.digest));
    for (const unsigned char byte : canonical.digest) {
        // The high half of the byte goes first, so 0x3F gives "3f" and sixteen bytes give 32
        // digits.
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return Core::String(text.c_str());
}

} // namespace detail
} // namespace Drawing::GP
