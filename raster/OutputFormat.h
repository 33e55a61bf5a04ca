#pragma once

#include "Core/String.h"
#include "platform/GdiplusEnums.h"

#include <iterator>
#include <optional>
#include <string_view>

namespace Drawing::GDIPLUS::Raster {

// The one encoder parameter a format is written with.
enum class FormatParameter {
    None,       // the encoder's defaults
    ColorDepth, // 16 bits (the PNG encoder follows the bitmap's own depth)
    Quality,    // the JPEG quality of the properties
    Compression // the TIFF compression of the properties, and the save flag of frames
};

// What a MIME type of the output is written as.
struct OutputFormat {
    std::u16string_view mimeType;        // as the context receives it, compared exactly
    std::u16string_view encoderMimeType; // the encoder that writes it
    FormatParameter parameter;
};

inline constexpr OutputFormat kOutputFormats[] = {
    {u"image/png", u"image/png", FormatParameter::ColorDepth},
    {u"image/jpeg", u"image/jpeg", FormatParameter::Quality},
    {u"image/tiff", u"image/tiff", FormatParameter::Compression},
    {u"image/gif", u"image/gif", FormatParameter::None},
    {u"image/bmp", u"image/bmp", FormatParameter::None},
    // IOCA requests are served with BMP bytes.
    {u"application/vnd.ibm.iocap", u"image/bmp", FormatParameter::None},
};

inline constexpr std::u16string_view kJpegMimeType = u"image/jpeg";
inline constexpr std::u16string_view kGifMimeType = u"image/gif";

// The table's entry, or for any other text an encoder looked up by that very
// text, without parameters. The result may view mimeType's text: it is valid
// while mimeType lives unchanged.
inline OutputFormat outputFormatFor(const Core::String& mimeType) {
    for (const OutputFormat& format : kOutputFormats) {
        if (format.mimeType == mimeType.str()) {
            return format;
        }
    }
    return {mimeType.str(), mimeType.str(), FormatParameter::None};
}

// The TIFF compression setting of the properties (0 to 4) as the encoder's
// compression value; nothing for any other setting.
inline std::optional<Gdiplus::EncoderValue> tiffCompressionFor(int setting) {
    constexpr Gdiplus::EncoderValue kCompressions[] = {
        Gdiplus::EncoderValueCompressionNone,   // 0
        Gdiplus::EncoderValueCompressionCCITT3, // 1
        Gdiplus::EncoderValueCompressionCCITT4, // 2
        Gdiplus::EncoderValueCompressionLZW,    // 3
        Gdiplus::EncoderValueCompressionRle,    // 4
    };
    if (setting < 0 || setting >= static_cast<int>(std::size(kCompressions))) {
        return std::nullopt;
    }
    return kCompressions[setting];
}

} // namespace Drawing::GDIPLUS::Raster
