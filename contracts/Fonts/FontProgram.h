#pragma once

#include "Core/Object.h"
#include "Core/String.h"
#include "Core/Vector.h"
#include "Drawing/Geometry.h"
#include "Fonts/FontMetrics.h"

namespace Drawing {

// A loaded font (an sfnt or other font file) that lays out runs of text.
class ORVANE_API FontProgram : public Core::Object {
public:
    enum Format : int {
        FormatUnknown = 0,
        FormatTrueType = 1,
        FormatOpenTypeCFF = 2,
        FormatType1 = 3
    };

    ~FontProgram() override;

    virtual FontMetrics getMetrics() const = 0;
    // One position per UTF-16 unit of text, the first at origin, in the
    // space of origin, for a font of fontSize units per em. adjustment is
    // extra space added after every unit, in the same units.
    virtual void computeGlyphsPositions(const Core::String& text, const PointF& origin,
                                        float fontSize, Core::Vector<PointF>& positions,
                                        float adjustment) const = 0;
    // Advance width and line height of text at fontSize.
    virtual SizeF measureString(const Core::String& text, float fontSize) const = 0;

    // True for a program taken from font bytes embedded in a document.
    virtual bool isPdfFont() const = 0;
    virtual int getFontFormat() const = 0;
    // True when FreeType::drawDriverString can draw this program.
    virtual bool canRenderWithFreeType() const = 0;
    // Family name as the font itself stores it.
    virtual Core::String getFamilyName() const = 0;
};

} // namespace Drawing
