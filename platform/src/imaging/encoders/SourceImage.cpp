/*
 * Collects what the encoders need from a bitmap through the flat API, and holds the size and
 * density arithmetic they share. describeImage comes first, since the SourceImage it fills is the
 * input of readPalette. readPalette reads pixels only when the stored table is shorter than the
 * bit depth allows. Nothing is kept between calls.
 */
#include "imaging/encoders/SourceImage.h"

#include "imaging/encoders/LockedRows.h"
#include "imaging/encoders/RowOps.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace Gdiplus::Encoders {
namespace {

// The comparison already rejects NaN and negative values; isfinite is there for positive infinity,
// which would pass it.
REAL sanitisedDpi(REAL dpi) {
    return std::isfinite(dpi) && dpi > 0.0f ? dpi : 96.0f;
}

// Highest index any pixel of an indexed image uses.
Status highestIndexUsed(const SourceImage& image, unsigned& highest) {
    const UINT bits = GetPixelFormatSize(image.format);
    LockedRows rows(image, image.format);
    highest = 0;
    const unsigned limit = (1u << bits) - 1u;
    // The scan ends after the first row that reaches the limit (15 at 4 bits), as no index can be
    // higher.
    for (UINT y = 0; y < image.height && highest < limit; ++y) {
        const BYTE* row = rows.row(y);
        if (row == nullptr) {
            return rows.status();
        }
        for (UINT x = 0; x < image.width; ++x) {
            highest = std::max(highest, indexAt(row, bits, x));
        }
    }
    return Ok;
}

} // namespace

Status describeImage(GpImage* image, SourceImage& out) {
    ImageType type = ImageTypeUnknown;
    if (Status s = GdipGetImageType(image, &type); s != Ok) {
        return s;
    }
    if (type != ImageTypeBitmap) {
        return InvalidParameter;
    }
    // Filled locally and copied out at the end, so a failure leaves the caller's out as it was.
    SourceImage result;
    result.bitmap = static_cast<GpBitmap*>(image);
    Status s = GdipGetImageWidth(image, &result.width);
    if (s == Ok) {
        s = GdipGetImageHeight(image, &result.height);
    }
    if (s == Ok) {
        s = GdipGetImagePixelFormat(image, &result.format);
    }
    if (s == Ok) {
        s = GdipGetImageHorizontalResolution(image, &result.dpiX);
    }
    if (s == Ok) {
        s = GdipGetImageVerticalResolution(image, &result.dpiY);
    }
    if (s != Ok) {
        return s;
    }
    if (result.width == 0 || result.height == 0 || result.width > kMaxSide ||
        result.height > kMaxSide) {
        return InvalidParameter;
    }
    result.dpiX = sanitisedDpi(result.dpiX);
    result.dpiY = sanitisedDpi(result.dpiY);
    out = result;
    return Ok;
}

// On success entries is replaced. A failure while scanning the pixels comes after the assign, so
// entries must not be used unless the result is Ok.
Status readPalette(const SourceImage& image, std::vector<ARGB>& entries) {
    const UINT bits = GetPixelFormatSize(image.format);
    if (!IsIndexedPixelFormat(image.format) || (bits != 1 && bits != 4 && bits != 8)) {
        return InvalidParameter;
    }
    const unsigned capacity = 1u << bits;
    INT size = 0;
    if (Status s = GdipGetImagePaletteSize(image.bitmap, &size); s != Ok) {
        return s;
    }
    constexpr INT header = static_cast<INT>(offsetof(ColorPalette, Entries));
    // Bounds the allocation below: at most the header and 256 entries of 4 bytes.
    if (size < header || size > header + 256 * static_cast<INT>(sizeof(ARGB))) {
        return GenericError;
    }
    // ColorPalette is variable-length: hold it in ARGB-aligned storage.
    std::vector<ARGB> storage((static_cast<std::size_t>(size) + sizeof(ARGB) - 1) / sizeof(ARGB));
    auto* palette = reinterpret_cast<ColorPalette*>(storage.data());
    if (Status s = GdipGetImagePalette(image.bitmap, palette, size); s != Ok) {
        return s;
    }
    // The smallest of the count the palette claims, what the bit depth can address and what fits
    // in size. A 4-bit image with Count 20 and room for 20 gets 16.
    const unsigned count =
        std::min({palette->Count, capacity, static_cast<unsigned>((size - header) / 4)});
    entries.assign(palette->Entries, palette->Entries + count);
    // A 4-bit image with 10 entries whose highest index is 12 grows to 13, the last three black;
    // with a highest index of 7 it stays at 10.
    if (count < capacity) {
        unsigned highest = 0;
        if (Status s = highestIndexUsed(image, highest); s != Ok) {
            return s;
        }
        if (highest + 1u > count) {
            entries.resize(highest + 1u, 0xFF000000u);
        }
    }
    if (entries.empty()) {
        entries.push_back(0xFF000000u);
    }
    return Ok;
}

// Expects a finite dpi, as describeImage leaves it. 96 dpi is 3779.53 per metre and gives 3780.
// The clamp keeps tiny values from rounding to 0 and large ones within a signed 32-bit field.
std::uint32_t pixelsPerMetre(REAL dpi) {
    const double ppm = std::round(static_cast<double>(dpi) / 0.0254);
    return static_cast<std::uint32_t>(std::clamp(ppm, 1.0, 2147483647.0));
}

// The product is formed in 64 bits, so it cannot overflow even before the checks. Part bytes round
// up: 10 pixels at 1 bit take 2 bytes.
std::size_t rowBytesChecked(UINT width, UINT bitsPerPixel) {
    const std::uint64_t bits = static_cast<std::uint64_t>(width) * bitsPerPixel;
    if (width == 0 || width > kMaxSide || bitsPerPixel == 0 || bitsPerPixel > 64) {
        return 0;
    }
    return static_cast<std::size_t>((bits + 7u) / 8u);
}

} // namespace Gdiplus::Encoders
