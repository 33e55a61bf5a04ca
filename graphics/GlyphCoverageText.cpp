// Glyph placement of the FreeType route (see components/freetype), with the
// outlines made relative to each glyph origin so that their coverage can be
// kept and reused.
#include "graphics/GlyphCoverageText.h"

#include "Fonts/CodePoints.h"
#include "Fonts/GlyphOutlineSink.h"
#include "FreeType/QuarterTurn.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>

namespace Drawing::GDIPLUS {

namespace {

// Narrowing a double beyond float's range is undefined, so the value is held to the largest finite
// floats first.
float toFloat(double value) {
    return static_cast<float>(
        std::clamp(value, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

// Writes a glyph outline (design units, y up) into a GDI+ path in world
// units, y down, turned, relative to the glyph origin.
class RelativeOutline final : public Drawing::GlyphOutlineSink {
public:
    // With atX and atY left at 0 the outline is relative to the glyph origin, as kept coverage
    // needs; the direct fill passes the real origin instead.
    RelativeOutline(Gdiplus::GraphicsPath& target, double unitScale,
                    const FreeType::QuarterTurn& glyphTurn, double atX = 0.0, double atY = 0.0)
        : path(target), scale(unitScale), turn(glyphTurn), originX(atX), originY(atY) {}

    // A new figure keeps this contour from being joined to the one before. The sink receives only
    // end points while GDI+ segments need both ends, so current carries the pen from call to call.
    void moveTo(double x, double y) override {
        path.StartFigure();
        current = place(x, y);
    }
    void lineTo(double x, double y) override {
        const Gdiplus::PointF p = place(x, y);
        path.AddLine(current.X, current.Y, p.X, p.Y);
        current = p;
    }
    void cubicTo(double x1, double y1, double x2, double y2, double x, double y) override {
        const Gdiplus::PointF p1 = place(x1, y1);
        const Gdiplus::PointF p2 = place(x2, y2);
        const Gdiplus::PointF p = place(x, y);
        path.AddBezier(current.X, current.Y, p1.X, p1.Y, p2.X, p2.Y, p.X, p.Y);
        current = p;
    }
    void closeContour() override { path.CloseFigure(); }

private:
    // Scales, flips y, turns, then shifts. With scale 0.01, origin 0 and a turn of xx = yy = 1, xy
    // = yx = 0, the design point (100, 700) lands at (1, -7), above the baseline. The sum is made
    // in double and narrowed last.
    Gdiplus::PointF place(double x, double y) const {
        const double localX = x * scale;
        const double localY = -y * scale;
        return {toFloat(originX + turn.xx * localX + turn.xy * localY),
                toFloat(originY + turn.yx * localX + turn.yy * localY)};
    }

    Gdiplus::GraphicsPath& path;
    double scale;
    FreeType::QuarterTurn turn;
    double originX;
    double originY;
    Gdiplus::PointF current{0.0f, 0.0f};
};

} // namespace

bool GlyphCoverageText::draw(Gdiplus::Graphics& surface, const Gdiplus::Brush& brush,
                             const Core::String& text,
                             const Core::SmartPtr<Drawing::FontProgram>& program,
                             const Core::Vector<Drawing::PointF>& positions, float fontSize,
                             FreeType::TextDirection direction) {
    // The direction is checked here because it indexes kQuarterTurns below. Every false return
    // comes before the first fill, so the caller can draw the whole text by the other route
    // without painting a glyph twice.
    if (program.isNull() || direction < FreeType::TextDirectionLeftToRight ||
        direction > FreeType::TextDirectionRotated270 ||
        !Gdiplus::GlyphCoverageCache::canFill(surface, brush)) {
        return false;
    }
    const Drawing::FontMetrics metrics = program->getMetrics();
    const int length = text.length();
    // Positions are indexed by code unit, so there must be at least as many as the text has units.
    if (length <= 0 || !std::isfinite(fontSize) || !(fontSize > 0.0f) || metrics.unitsPerEm <= 0 ||
        static_cast<int>(positions.size()) < length) {
        return true; // the path route draws nothing either
    }
    // The insertion succeeds only the first time a program is seen, so held gets one reference per
    // program, taken before its address goes into a key.
    if (known.insert(program.get()).second) {
        held.push_back(program);
    }
    // World units per design unit: size 12 on a 2048-unit em gives 0.005859375, and an ascender of
    // 1900 an ascent of about 11.13.
    const double scale = static_cast<double>(fontSize) / metrics.unitsPerEm;
    const FreeType::QuarterTurn& turn = FreeType::kQuarterTurns[direction];
    const double ascent = metrics.ascender * scale;
    // Positions lie on the ascender line, but outlines start from the baseline. This is the step
    // (0, ascent) between them after the turn.
    const double toBaselineX = turn.xy * ascent;
    const double toBaselineY = turn.yy * ascent;
    const int synthesis = program->getSynthesis();
    const char16_t* units = text.c_str();

    // Whatever shapes the relative outline must be in the key, or one glyph would be drawn with
    // another's coverage. Program and scale hold for the whole text; the rest is set per glyph.
    Gdiplus::GlyphCoverageKey key;
    key.words[0] = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(program.get()));
    key.words[1] = std::bit_cast<std::uint64_t>(scale);
    for (int i = 0; i < length;) {
        const Drawing::CodePointAt character = Drawing::codePointAt(units, length, i);
        const Drawing::PointF& at = positions[i];
        // Advanced before the check below, so that skipping a character with an unusable position
        // cannot stall the loop. A surrogate pair uses the position of its first unit.
        i += character.units;
        if (!std::isfinite(at.x) || !std::isfinite(at.y)) {
            continue;
        }
        const unsigned int glyph = program->getGlyphIndex(character.codePoint);
        // Glyph in the high half, synthesis in the low: glyph 36 with synthesis 1 gives
        // 0x2400000001. The unsigned cast keeps a negative synthesis from spreading into the
        // glyph's bits.
        key.words[2] =
            static_cast<std::uint64_t>(glyph) << 32 | static_cast<std::uint32_t>(synthesis);
        key.words[3] = static_cast<std::uint64_t>(direction);
        auto outline = [&](Gdiplus::GraphicsPath& path) {
            RelativeOutline sink(path, scale, turn);
            return program->decomposeGlyph(glyph, synthesis, sink);
        };
        const double originX = static_cast<double>(at.x) + toBaselineX;
        const double originY = static_cast<double>(at.y) + toBaselineY;
        const Gdiplus::Status status =
            coverage.fill(surface, brush, key, toFloat(originX), toFloat(originY), outline);
        if (status == Gdiplus::NotImplemented) {
            // Too large to keep: filled where it stands, as the path route fills it.
            Gdiplus::GraphicsPath path(Gdiplus::FillModeAlternate);
            RelativeOutline sink(path, scale, turn, originX, originY);
            if (program->decomposeGlyph(glyph, synthesis, sink)) {
                surface.FillPath(&brush, &path);
            }
        }
    }
    return true;
}

} // namespace Drawing::GDIPLUS
