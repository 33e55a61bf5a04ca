// Text runs: glyph positions from the font library's program, painted either
// by GDI+ driver strings or by the FreeType route, which draws back into this
// context while its matrix is the identity.
#include "Core/Application.h"
#include "Core/Exception.h"
#include "Core/Math.h"
#include "Fonts/ResourceManagerImpl.h"
#include "FreeType/DrawDriverString.h"
#include "graphics/DrawingFrame.h"
#include "graphics/GlyphCoverageText.h"

#include <array>
#include <cmath>

namespace Drawing::GDIPLUS {

namespace {

// Symbols that PDF documents set in ZapfDingbats, as Wingdings codes.
char16_t wingdingsCode(char16_t c) {
    switch (c) {
    case 0x25A0: // black square
        return 0x6E;
    case 0x25C6: // black diamond
        return 0x75;
    case 0x25CF: // black circle
        return 0x6C;
    case 0x2605: // black star
        return 0xAB;
    case 0x2714: // heavy check mark
        return 0xFC;
    default:
        return c;
    }
}

// Quarter turns of a rotation angle in radians, recognising the float values
// of pi/2, pi and 3pi/2 (and -pi/2) only.
FreeType::TextDirection directionOf(float angle) {
    auto near = [angle](float target) {
        const float difference = angle - target;
        return std::fabs(difference) < 0.00001f;
    };
    if (near(1.5707964f)) {
        return FreeType::TextDirectionRotated90;
    }
    if (near(3.1415927f)) {
        return FreeType::TextDirectionRotated180;
    }
    if (near(4.712389f) || near(-1.5707964f)) {
        return FreeType::TextDirectionRotated270;
    }
    return FreeType::TextDirectionLeftToRight;
}

// True when the font and the brush can be used and the font's family is
// known (then in family); a font without one cannot be drawn by GDI+.
bool canDrawText(const AutoPtr<Gdiplus::Font>& font, const AutoPtr<Gdiplus::Brush>& brush,
                 Gdiplus::FontFamily& family) {
    return font.isUsable() && brush.isUsable() && font->GetFamily(&family) == Gdiplus::Ok;
}

} // namespace

void GraphicsOutputContext::drawText(const Core::String& text, int, float x, float y,
                                     float adjustment, bool) {
    if (text.empty()) {
        return;
    }
    const SmartPtr<Drawing::FontProgram> program = fontProgram();

    auto positionsFor = [&](Core::Vector<Drawing::PointF>& positions) {
        const Drawing::FontMetrics metrics = program->getMetrics();
        const float size = font->getFontSize();
        const auto ascent =
            static_cast<float>(static_cast<double>(size) * metrics.ascender / metrics.unitsPerEm);
        program->computeGlyphsPositions(text, Drawing::PointF(x, y - ascent), size, positions,
                                        adjustment);
        return ascent;
    };

    Core::Vector<Drawing::PointF> positions;
    if (!program->isPdfFont()) {
        const AutoPtr<Gdiplus::Font> gdiFont = getGFont();
        const AutoPtr<Gdiplus::Brush> brush = getGBrush(Drawing::RectF());
        Gdiplus::FontFamily family;
        if (!canDrawText(gdiFont, brush, family)) {
            return;
        }
        const float ascent = positionsFor(positions);
        if (positions.empty()) {
            return;
        }
        const bool viaFreeType =
            (Core::Application::getBoolConfigValue(u"DrawTTFWithFreetype", false) ||
             program->getFontFormat() != Drawing::FontProgram::FormatTrueType) &&
            program->canRenderWithFreeType();
        if (viaFreeType) {
            drawWithFreeType(text, program, positions);
        } else {
            drawWithDriverString(text, *gdiFont, *brush, positions, ascent);
        }
        return;
    }

    const float ascent = positionsFor(positions);
    if (positions.empty()) {
        return;
    }
    if (program->canRenderWithFreeType()) {
        drawWithFreeType(text, program, positions);
        return;
    }
    const AutoPtr<Gdiplus::Font> gdiFont = getGFontFromPdf();
    const AutoPtr<Gdiplus::Brush> brush = getGBrush(Drawing::RectF());
    Gdiplus::FontFamily family;
    if (!canDrawText(gdiFont, brush, family)) {
        return;
    }
    std::array<WCHAR, LF_FACESIZE> name{};
    family.GetFamilyName(name.data(), 0);
    if (text.length() == 1 && Core::String(name.data()) == Core::String(u"Wingdings")) {
        Core::String replaced;
        replaced += wingdingsCode(text.charAt(0));
        drawWithDriverString(replaced, *gdiFont, *brush, positions, ascent);
        return;
    }
    drawWithDriverString(text, *gdiFont, *brush, positions, ascent);
}

void GraphicsOutputContext::drawWithDriverString(const Core::String& text,
                                                 const Gdiplus::Font& gdiFont,
                                                 const Gdiplus::Brush& brush,
                                                 const Core::Vector<Drawing::PointF>& positions,
                                                 float ascent) {
    // One position per UTF-16 unit: a shorter list cannot be drawn safely.
    if (positions.size() < text.length()) {
        return;
    }
    DrawingFrame frame(*this);
    if (!frame) {
        return;
    }
    // Positions were computed from (x, y - ascent): move them back to the baseline.
    frame.surface().TranslateTransform(0.0f, ascent, Gdiplus::MatrixOrderPrepend);
    std::vector<Gdiplus::PointF> points;
    points.reserve(static_cast<std::size_t>(text.length()));
    for (int i = 0; i < text.length(); ++i) {
        points.emplace_back(positions[i].x, positions[i].y);
    }
    frame.surface().DrawDriverString(reinterpret_cast<const UINT16*>(text.c_str()), text.length(),
                                     &gdiFont, &brush, points.data(),
                                     Gdiplus::DriverStringOptionsCmapLookup, nullptr);
}

void GraphicsOutputContext::drawWithFreeType(const Core::String& text,
                                             const SmartPtr<Drawing::FontProgram>& program,
                                             Core::Vector<Drawing::PointF>& positions) {
    float angle = 0.0f;
    const bool rotation = transform.isRotationMatrix(angle);
    const FreeType::TextDirection direction = directionOf(angle);
    // The route sets glyphs upright or turned by quarter turns at one size.
    // Any other matrix (another angle, a shear, unequal or mirrored scales)
    // is left to the context, which fills the outlines under it: the glyphs
    // then go in user space at the font's own size.
    const bool quarterTurn = rotation && (direction != FreeType::TextDirectionLeftToRight ||
                                          std::fabs(angle) < 0.00001f);
    float scaledSize = font->getFontSize();
    if (quarterTurn) {
        // The font size in page units: the length of (0, size) under the matrix.
        Drawing::PointF sizeVector(0.0f, font->getFontSize());
        transform.transformVector(sizeVector);
        scaledSize = Core::Math::sqrt(sizeVector.x * sizeVector.x + sizeVector.y * sizeVector.y);
        transform.transformPoints(positions.data(), positions.size());
    }

    // In page coordinates the route draws back into this context with the
    // identity matrix. It fills the glyph outlines only: the current stroke
    // is for the caller's shapes, not an outline around every glyph. Matrix
    // and stroke (with its cached pen) are put back however the call ends.
    struct StateRestore {
        GraphicsOutputContext& context;
        Drawing::Matrix savedTransform;
        SmartPtr<Drawing::Stroke> savedStroke;
        AutoPtr<Gdiplus::Pen> savedPen;
        ~StateRestore() {
            context.transform = savedTransform;
            context.stroke = savedStroke;
            context.gStroke = savedPen;
        }
    } restore{*this, transform, stroke, gStroke};
    if (quarterTurn) {
        transform.reset();
    }
    stroke = SmartPtr<Drawing::Stroke>();
    gStroke = AutoPtr<Gdiplus::Pen>();
    // Upright or quarter-turned glyphs in an opaque colour come from kept
    // coverage: each outline is scan converted once per size and phase.
    if (glyphsFromCoverage && quarterTurn && fill &&
        fill->getBrushType() == Drawing::Brush::Solid) {
        const AutoPtr<Gdiplus::Brush> brush = getGBrush(Drawing::RectF());
        if (!brush.isUsable()) {
            return;
        }
        DrawingFrame frame(*this);
        if (!frame) {
            return;
        }
        if (!glyphCoverage.text) {
            glyphCoverage.text = std::make_shared<GlyphCoverageText>();
        }
        if (glyphCoverage.text->draw(frame.surface(), *brush, text, program, positions, scaledSize,
                                     direction)) {
            return;
        }
    }
    FreeType::drawDriverString(SmartPtr<Drawing::IOutputContext>(this), text.c_str(), text.length(),
                               program, fill, positions.data(), scaledSize,
                               getImageEncodingProperties(),
                               quarterTurn ? direction : FreeType::TextDirectionLeftToRight);
}

} // namespace Drawing::GDIPLUS
