#pragma once

#include "Core/Exception.h"
#include "Core/IO/MemoryStream.h"
#include "Core/Log.h"
#include "Core/SmartPtr.h"
#include "Drawing/ImageEncodingProperties.h"
#include "raster/BitmapOutputContext.h"
#include "support/ImageDecoders.h"
#include "support/LogCapture.h"
#include "support/RaisedBy.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace RasterTests {

using Core::SmartPtr;
using Drawing::GDIPLUS::BitmapOutputContext;
// The independent decoders the raster tests check pages with.
using TestSupport::BmpHeader;
using TestSupport::Bytes;
using TestSupport::DecodedImage;
using TestSupport::decodeGif;
using TestSupport::decodeJpeg;
using TestSupport::decodePng;
using TestSupport::decodeTiff;
using TestSupport::GifImage;
using TestSupport::JpegImage;
using TestSupport::pngDensity;
using TestSupport::PngDensity;
using TestSupport::readBmpHeader;
using TestSupport::splitPngs;
using TestSupport::TiffFrame;

constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kTransparent = 0x00000000u;

// Properties with aliased drawing, so that every edge lands on whole pixels
// and tests can name the pixels on both sides of it.
Drawing::ImageEncodingProperties crispProperties();

// A new, empty output stream and the bytes written to it.
SmartPtr<Core::IO::MemoryStream> newStream();
Bytes bytesOf(const SmartPtr<Core::IO::MemoryStream>& stream);

// Fills the rectangle (page units) with an opaque color.
void fillRect(Drawing::IOutputContext& context, float x, float y, float w, float h,
              std::uint8_t r = 255, std::uint8_t g = 0, std::uint8_t b = 0);

// One whole page: startPage, draw, endPage.
void drawPage(Drawing::IOutputContext& context, float width, float height,
              const std::function<void(Drawing::IOutputContext&)>& draw = {});

// Writes encoded bytes to the test output folder for a look at them.
void saveOutput(const std::string& name, Bytes bytes);

using TestSupport::LogCapture;
using TestSupport::raisedBy;

// Sets a configuration value while it lives.
class ConfigValue {
public:
    ConfigValue(const char* key, const char* value);
    ~ConfigValue();
    ConfigValue(const ConfigValue&) = delete;
    ConfigValue& operator=(const ConfigValue&) = delete;

private:
    Core::String key;
};

} // namespace RasterTests
