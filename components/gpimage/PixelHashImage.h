#pragma once

#include "GPImage/GPImage.h"

// xxHash compiled into this library (its header-only form): the process then
// maps no separate xxHash library for the one hash function used here.
#define XXH_INLINE_ALL
#include <xxhash.h>

namespace Drawing::GP::detail {

// The image library's image of a bitmap: what is kept of the pixels is a
// 128-bit XXH3 hash of the bitmap's size, pixel format and pixel bytes,
// taken when the image was loaded. Later changes to the bitmap do not
// change the image; loading the bitmap again does.
class PixelHashImage final : public GPImage {
public:
    explicit PixelHashImage(XXH128_hash_t pixelHash);
    ~PixelHashImage() override;

    // The hash as 32 lower-case hexadecimal digits, most significant first.
    Core::String getHashKey() const override;

private:
    XXH128_hash_t hash;
};

} // namespace Drawing::GP::detail
