// Model colors to ARGB values, model fills to cached GDI+ brushes.
#include "Core/Exception.h"
#include "Drawing/GradientBrush.h"
#include "Drawing/PatternBrush.h"
#include "graphics/GPatternRenderContext.h"
#include "graphics/GraphicsOutputContext.h"
#include "graphics/Opacity.h"
#include "platform/Gdiplus.h"

#include <cstdint>

namespace Drawing::GDIPLUS {

namespace {

// A CMYK component (0 to 255) truncated toward zero, its low eight bits kept;
// a non-finite one counts as 0.
BYTE lowByte(double component) {
    if (!(component > -9.0e18 && component < 9.0e18)) {
        return 0;
    }
    return static_cast<BYTE>(static_cast<std::int64_t>(component) & 0xFF);
}

} // namespace

Gdiplus::Color GraphicsOutputContext::convertColor(SmartPtr<Drawing::Color> color, float opacity) {
    const SmartPtr<Drawing::ColorSpace> space = color->getColorSpace();
    switch (space->getKind()) {
    case Drawing::ColorSpace::RGB: {
        const auto* rgb = static_cast<const Drawing::RGBColor*>(color.get());
        return Gdiplus::Color(alphaFromOpacity(opacity), rgb->getR(), rgb->getG(), rgb->getB());
    }
    case Drawing::ColorSpace::CMYK: {
        const auto* cmyk = static_cast<const Drawing::CMYKColor*>(color.get());
        std::uint8_t r = 0, g = 0, b = 0;
        Drawing::Color::CMYKtoRGB(lowByte(cmyk->getC()), lowByte(cmyk->getM()),
                                  lowByte(cmyk->getY()), lowByte(cmyk->getK()), r, g, b);
        return Gdiplus::Color(alphaFromOpacity(opacity), r, g, b);
    }
    default:
        // Fully transparent white for a space we cannot convert.
        return Gdiplus::Color(0x00FFFFFFu);
    }
}

AutoPtr<Gdiplus::Brush> GraphicsOutputContext::getGBrush(const Drawing::RectF& bounds) {
    if (gBrush.isUsable() || !fill) {
        return gBrush;
    }
    // The brush type decides the concrete class; the casts are unchecked.
    switch (fill->getBrushType()) {
    case Drawing::Brush::Solid: {
        const auto* solid = static_cast<const Drawing::SolidColorBrush*>(fill.get());
        const SmartPtr<Drawing::Color> color = solid->getColor();
        if (!color) {
            break;
        }
        const SmartPtr<Drawing::RGBColor> rgb = color->toRGB();
        const Gdiplus::Color argb(alphaFromOpacity(fill->getOpacity()), rgb->getR(), rgb->getG(),
                                  rgb->getB());
        gBrush = AutoPtr<Gdiplus::Brush>(new Gdiplus::SolidBrush(argb), Core::Ownership::Owned);
        break;
    }
    case Drawing::Brush::Pattern:
        gBrush = getPatternBrush(fill.staticCast<Drawing::PatternBrush>(), bounds);
        break;
    case Drawing::Brush::LinearGradient:
        gBrush = getLinearGradientBrush(fill.staticCast<Drawing::LinearGradientBrush>(), bounds);
        break;
    case Drawing::Brush::RadialGradient:
        gBrush = getRadialGradientBrush(fill.staticCast<Drawing::RadialGradientBrush>(), bounds);
        break;
    default:
        break; // image fills and unknown types have no GDI+ brush
    }
    return gBrush;
}

AutoPtr<Gdiplus::Brush>
GraphicsOutputContext::getPatternBrush(SmartPtr<Drawing::PatternBrush> pattern,
                                       const Drawing::RectF&) {
    if (!pattern) {
        Core::raise(Core::NullPointerException(), "GraphicsOutputContext", __LINE__);
    }
    // The tile is whatever the pattern context's bitmap holds now, with its own
    // colours and alpha: the brush's opacity and the shape's bounds play no part.
    const SmartPtr<Drawing::IOutputContext> tileContext = pattern->getPatternRenderContext();
    const auto* tile = dynamic_cast<const GPatternRenderContext*>(tileContext.get());
    if (tile == nullptr || tile->getBitmap() == nullptr) {
        return AutoPtr<Gdiplus::Brush>();
    }
    auto* texture = new Gdiplus::TextureBrush(tile->getBitmap(), Gdiplus::WrapModeTile);
    AutoPtr<Gdiplus::Brush> brush(texture, Core::Ownership::Owned);
    texture->TranslateTransform(pattern->getOriginX(), pattern->getOriginY(),
                                Gdiplus::MatrixOrderPrepend);
    return brush;
}

} // namespace Drawing::GDIPLUS
