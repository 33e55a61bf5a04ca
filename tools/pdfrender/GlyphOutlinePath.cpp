#include "GlyphOutlinePath.h"

#include <cmath>

namespace PdfRender {

GlyphOutlinePath::GlyphOutlinePath() : outline(Core::makeSmart<Drawing::Path>()) {}

bool GlyphOutlinePath::accept(double x, double y) {
    if (!(std::fabs(x) <= kMaxDesignUnits && std::fabs(y) <= kMaxDesignUnits)) {
        sound = false;
    }
    return sound;
}

void GlyphOutlinePath::moveTo(double x, double y) {
    if (accept(x, y)) {
        outline->moveTo(static_cast<float>(x), static_cast<float>(y));
    }
}

void GlyphOutlinePath::lineTo(double x, double y) {
    if (accept(x, y)) {
        outline->lineTo(static_cast<float>(x), static_cast<float>(y));
        drawn = true;
    }
}

void GlyphOutlinePath::cubicTo(double x1, double y1, double x2, double y2, double x, double y) {
    if (accept(x1, y1) && accept(x2, y2) && accept(x, y)) {
        outline->curveTo(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                         static_cast<float>(y2), static_cast<float>(x), static_cast<float>(y));
        drawn = true;
    }
}

void GlyphOutlinePath::closeContour() {
    if (sound) {
        outline->close();
    }
}

} // namespace PdfRender
