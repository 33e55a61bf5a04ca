/*
 * Supplies the raster tests with output streams, drawing properties and simple pages. A test draws
 * on a context made over a new stream, usually through drawPage and fillRect, and then takes the
 * encoded bytes back with bytesOf. GDI+ is tied to the test run by an environment registered
 * during static initialization.
 */
#include "raster/RasterTestSupport.h"

#include "Core/Application.h"
#include "Drawing/Brush.h"
#include "Drawing/Color.h"
#include "Drawing/Path.h"
#include "support/GdiplusSession.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace RasterTests {

namespace {
// GoogleTest takes ownership of the environment and deletes it. The variable only gives the
// registration an initializer to run in, ahead of RUN_ALL_TESTS.
const auto* const kSession = ::testing::AddGlobalTestEnvironment(new TestSupport::GdiplusSession);
} // namespace

Drawing::ImageEncodingProperties crispProperties() {
    Drawing::ImageEncodingProperties properties;
    properties.smoothing.value = Drawing::DrawingProperty::AntiAliasingOff;
    return properties;
}

SmartPtr<Core::IO::MemoryStream> newStream() {
    return SmartPtr<Core::IO::MemoryStream>(new Core::IO::MemoryStream());
}

Bytes bytesOf(const SmartPtr<Core::IO::MemoryStream>& stream) {
    return Bytes(stream->bytes().data(), stream->bytes().size());
}

void fillRect(Drawing::IOutputContext& context, float x, float y, float w, float h, std::uint8_t r,
              std::uint8_t g, std::uint8_t b) {
    context.setFill(SmartPtr<Drawing::Brush>(
        new Drawing::SolidColorBrush(SmartPtr<Drawing::Color>(new Drawing::RGBColor(r, g, b)))));
    // Clears a stroke set earlier, so that only the fill colors pixels.
    context.setStroke(nullptr);
    SmartPtr<Drawing::Path> path(new Drawing::Path());
    path->moveTo(x, y).lineTo(x + w, y).lineTo(x + w, y + h).lineTo(x, y + h).close();
    context.drawPath(path);
}

void drawPage(Drawing::IOutputContext& context, float width, float height,
              const std::function<void(Drawing::IOutputContext&)>& draw) {
    context.startPage(Drawing::SizeF(width, height));
    if (draw) {
        draw(context);
    }
    context.endPage();
}

// Does nothing unless the environment variable names a folder. An existing file of the same name
// is overwritten.
void saveOutput(const std::string& name, Bytes bytes) {
    const char* folder = std::getenv("PLENZO_TEST_OUTPUT");
    if (folder == nullptr) {
        return;
    }
    std::filesystem::create_directories(folder);
    std::ofstream file(std::filesystem::path(folder) / name, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

ConfigValue::ConfigValue(const char* name, const char* value) : key(name) {
    Core::Application::setConfigValue(key, value);
}

// Removes the key altogether; a value it had before the constructor ran is not put back.
ConfigValue::~ConfigValue() {
    Core::Application::removeConfigValue(key);
}

} // namespace RasterTests
