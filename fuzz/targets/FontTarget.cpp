// Fuzz target: font file bytes registered with the font library, laid out
// and drawn. The first byte chooses the size and the text; the rest is the
// font file. A program the library accepts is measured, has its glyphs
// decomposed, and draws the text on a bitmap page with the FreeType route
// setting off and on (DrawTTFWithFreetype), and through
// FreeType::drawDriverString directly.
#include "support/PlatformSession.h"

#include "Core/Application.h"
#include "Core/ByteArray.h"
#include "Core/Exception.h"
#include "Core/IO/MemoryStream.h"
#include "Drawing/Brush.h"
#include "Drawing/Color.h"
#include "Drawing/Font.h"
#include "Drawing/ImageEncodingProperties.h"
#include "Fonts/FontProgram.h"
#include "Fonts/GlyphOutlineSink.h"
#include "Fonts/ResourceManagerImpl.h"
#include "FreeType/DrawDriverString.h"
#include "raster/BitmapOutputContext.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using Core::SmartPtr;

// Counts what a glyph outline sends; the counts are read so that nothing of
// the decomposition is optimised away.
class CountingSink : public Drawing::GlyphOutlineSink {
public:
    void moveTo(double, double) override { ++points; }
    void lineTo(double, double) override { ++points; }
    void cubicTo(double, double, double, double, double, double) override { points += 3; }
    void closeContour() override { ++contours; }
    long points = 0;
    long contours = 0;
};

constexpr int kGlyphsDecomposed = 64;

const char16_t* const kTexts[] = {
    u"Hamburgefonstiv 0123",
    u"AV To fi ffl \u00e9\u00df\u0141",
    u"\u4e00\u0628\u05d0\u0e01 \U0001F600",
    u"\uf041\uf06c\uf0e8 !\"#",
};

// The program's own operations: metrics, layout, outlines.
long exerciseProgram(const Drawing::FontProgram& program, const Core::String& text, float size) {
    const Drawing::FontMetrics metrics = program.getMetrics();
    Core::Vector<Drawing::PointF> positions;
    program.computeGlyphsPositions(text, Drawing::PointF(0.0f, 0.0f), size, positions, 0.5f);
    const Drawing::SizeF measured = program.measureString(text, size);
    CountingSink sink;
    for (unsigned int glyph = 0; glyph < kGlyphsDecomposed; ++glyph) {
        program.decomposeGlyph(glyph, static_cast<int>(glyph % 4), sink);
    }
    for (int i = 0; i < text.length(); ++i) {
        program.decomposeGlyph(program.getGlyphIndex(text.charAt(i)), program.getSynthesis(), sink);
    }
    return sink.points + sink.contours + metrics.unitsPerEm + static_cast<long>(measured.width) +
           static_cast<long>(positions.size());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::startPlatform();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    static const float kSizes[] = {12.0f, 0.5f, 300.0f, 1e-6f, 1e6f, 7.3f, -12.0f, 48.0f};
    const float fontSize = kSizes[data[0] % 8];
    const Core::String text(kTexts[(data[0] >> 3) % 4]);
    const Core::String family(u"Fuzzed Font");
    Core::ByteArray fontFile(const_cast<std::uint8_t*>(data + 1), size - 1,
                             Core::ByteOwnership::Copy);

    Drawing::ImageEncodingProperties properties;
    properties.smoothing.value = Drawing::DrawingProperty::AntiAliasingOn;
    SmartPtr<Core::IO::MemoryStream> stream(new Core::IO::MemoryStream());
    SmartPtr<Drawing::GDIPLUS::BitmapOutputContext> context(
        new Drawing::GDIPLUS::BitmapOutputContext(u"image/bmp", stream, properties, -1));
    // The context serves fonts from its own manager: the family must be
    // registered there.
    auto* manager =
        dynamic_cast<Drawing::ResourceManagerImpl*>(context->getResourceManager().get());
    if (manager == nullptr) {
        return 0;
    }
    SmartPtr<Drawing::FontProgram> program;
    try {
        program = manager->registerFont(family, fontFile);
    } catch (const Core::Exception&) {
        return 0; // not a font FreeType reads: refused as documented
    }
    if (program.isNull()) {
        return 0;
    }
    static volatile long sink = 0;
    sink = sink + exerciseProgram(*program, text, fontSize);

    try {
        context->startDocument();
        context->startPage(Drawing::SizeF(240.0f, 64.0f));
        SmartPtr<Drawing::Brush> black(
            new Drawing::SolidColorBrush(SmartPtr<Drawing::Color>(new Drawing::RGBColor(0, 0, 0))));
        context->setFill(black);
        context->setFont(SmartPtr<Drawing::Font>(new Drawing::Font(family, fontSize)));
        for (const char16_t* route : {u"false", u"true"}) {
            Core::Application::setConfigValue(u"DrawTTFWithFreetype", route);
            context->drawText(text, 0, 4.0f, 40.0f, 0.0f, false);
        }
        Core::Application::removeConfigValue(u"DrawTTFWithFreetype");
        std::vector<Drawing::PointF> positions(static_cast<std::size_t>(text.length()));
        for (std::size_t i = 0; i < positions.size(); ++i) {
            positions[i] = Drawing::PointF(4.0f + 9.0f * static_cast<float>(i), 8.0f);
        }
        FreeType::drawDriverString(context, text.c_str(), text.length(), program, black,
                                   positions.data(), fontSize, properties,
                                   static_cast<FreeType::TextDirection>(data[0] >> 6));
        context->endPage();
        context->endDocument();
    } catch (const Core::Exception&) {
        Core::Application::removeConfigValue(u"DrawTTFWithFreetype");
    }
    return 0;
}
