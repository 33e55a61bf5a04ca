// Model strokes to cached GDI+ pens.
#include "Core/Exception.h"
#include "graphics/GraphicsOutputContext.h"
#include "graphics/Opacity.h"
#include "platform/Gdiplus.h"

#include <cstdint>
#include <vector>

namespace Drawing::GDIPLUS {

namespace {

struct PenCaps {
    Gdiplus::LineCap start;
    Gdiplus::LineCap end;
    Gdiplus::DashCap dash;
};

// One model cap sets the three GDI+ caps at once.
PenCaps capsFor(int modelCap) {
    switch (modelCap) {
    case Drawing::LineCapButt:
        return {Gdiplus::LineCapFlat, Gdiplus::LineCapFlat, Gdiplus::DashCapFlat};
    case Drawing::LineCapRound:
        return {Gdiplus::LineCapRound, Gdiplus::LineCapRound, Gdiplus::DashCapRound};
    case Drawing::LineCapSquare:
        return {Gdiplus::LineCapSquare, Gdiplus::LineCapSquare, Gdiplus::DashCapFlat};
    case Drawing::LineCapTriangle:
        return {Gdiplus::LineCapTriangle, Gdiplus::LineCapTriangle, Gdiplus::DashCapTriangle};
    default:
        Core::raise(Core::UnreacheableCodeException(), "GraphicsOutputContext", __LINE__);
    }
}

// Sets the stroke's dash pattern and offset on pen (GDI+ measures both in pen
// widths).
void setDashes(Gdiplus::Pen& pen, const Drawing::Stroke& stroke) {
    const Core::Vector<float>& dashes = stroke.getDashArray();
    if (dashes.empty()) {
        return;
    }
    // GDI+ wants an even count in pen widths; an odd pattern is repeated
    // once so that dashes and gaps keep alternating.
    const float thickness = stroke.getThickness();
    std::vector<REAL> pattern(dashes.begin(), dashes.end());
    if (pattern.size() % 2 != 0) {
        pattern.insert(pattern.end(), dashes.begin(), dashes.end());
    }
    for (REAL& entry : pattern) {
        entry = static_cast<float>(static_cast<double>(entry) / static_cast<double>(thickness));
    }
    // Round caps grow each dash by half a width at its start; the offset
    // moves back by that much so that the dash keeps its place.
    float offset = stroke.getDashOffset();
    if (stroke.getDashCap() == Drawing::LineCapRound) {
        offset -= 0.5f * thickness;
    }
    pen.SetDashOffset(offset / thickness);
    pen.SetDashPattern(pattern.data(), static_cast<INT>(pattern.size()));
}

} // namespace

AutoPtr<Gdiplus::Pen> GraphicsOutputContext::getGStroke() {
    if (gStroke.isUsable() || !stroke) {
        return gStroke;
    }
    const SmartPtr<Drawing::Brush> brush = stroke->getBrush();
    // Only strokes painted with a solid color get a pen.
    if (brush->getBrushType() != Drawing::Brush::Solid) {
        return gStroke;
    }
    const auto* solid = static_cast<const Drawing::SolidColorBrush*>(brush.get());
    const SmartPtr<Drawing::Color> color = solid->getColor();
    if (!color) {
        return gStroke;
    }
    const SmartPtr<Drawing::RGBColor> rgb = color->toRGB();
    const Gdiplus::Color argb(alphaFromOpacity(stroke->getOpacity()), rgb->getR(), rgb->getG(),
                              rgb->getB());
    // The width goes to GDI+ unchanged, 0 included: GDI+ draws thin pens one
    // device pixel wide.
    AutoPtr<Gdiplus::Pen> pen(new Gdiplus::Pen(argb, stroke->getThickness(), Gdiplus::UnitWorld),
                              Core::Ownership::Owned);
    // The pen is kept only once it is whole: an invalid cap throws here, and
    // throws again on the next call, rather than leaving a pen without caps,
    // join, mitre limit and dashes for every later outline.
    const PenCaps caps = capsFor(stroke->getDashCap());
    pen->SetLineCap(caps.start, caps.end, caps.dash);
    switch (stroke->getLineJoin()) {
    case Drawing::LineJoinMiter:
        pen->SetLineJoin(Gdiplus::LineJoinMiter);
        break;
    case Drawing::LineJoinBevel:
        pen->SetLineJoin(Gdiplus::LineJoinBevel);
        break;
    case Drawing::LineJoinRound:
        pen->SetLineJoin(Gdiplus::LineJoinRound);
        break;
    default:
        break; // any other value keeps the join GDI+ made the pen with
    }
    pen->SetMiterLimit(stroke->getMiterLimit());
    setDashes(*pen, *stroke);
    gStroke = pen;
    return gStroke;
}

} // namespace Drawing::GDIPLUS
