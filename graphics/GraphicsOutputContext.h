#pragma once

#include "Core/AutoPtr.h"
#include "Core/SmartPtr.h"
#include "Core/Vector.h"
#include "Drawing/Brush.h"
#include "Drawing/IOutputContext.h"
#include "Drawing/ImageEncodingProperties.h"
#include "Drawing/Matrix.h"
#include "graphics/PlenzoExport.h"

#include <list>
#include <memory>

namespace Gdiplus {
class Region;
class Brush;
class Color;
class Font;
class Graphics;
class GraphicsPath;
class Pen;
} // namespace Gdiplus

namespace Drawing {
class FontProgram;
class PatternBrush;
class LinearGradientBrush;
class RadialGradientBrush;
} // namespace Drawing

namespace Drawing::GDIPLUS {

class GlyphCoverageText;

using Core::AutoPtr;
using Core::SmartPtr;

// The drawing interface on a GDI+ Graphics, and the base of every context of
// the library. It keeps the state the renderer sets (stroke, fill, font,
// matrix, clip paths, page size), builds the GDI+ brush, pen and font that a
// drawing call needs and keeps them until the matching setter changes the
// state, and runs every drawing call inside one drawing frame:
//   save the surface state, clip to the page rectangle and the clip paths,
//   prepend the matrix, draw, restore.
// Clip paths are therefore in the surface's coordinates as its owner left
// them, drawing coordinates in the space of the matrix; nothing of the
// context's state stays on the surface between calls.
//
// Copies share the surface, the resource manager and the cached GDI+ objects,
// and change their own state independently. A context and its copies are used
// by one thread at a time.
class PLENZO_API GraphicsOutputContext : public Drawing::IOutputContext {
public:
    // No surface: a derived context installs one in `graphics` before drawing.
    GraphicsOutputContext();
    // Draws on the caller's Graphics, which must outlive this context and all
    // its copies. Sets anti-aliased smoothing and ClearType text on it; those
    // settings stay after the context is gone.
    GraphicsOutputContext(Gdiplus::Graphics& graphics, Drawing::ImageCache* cache);
    GraphicsOutputContext(const GraphicsOutputContext& other);
    GraphicsOutputContext& operator=(const GraphicsOutputContext& other);
    ~GraphicsOutputContext() override;

    int getType() override;
    void startDocument() override;
    void endDocument() override;
    // Only stores the size: the surface is not cleared and no state is reset.
    void startPage(const Drawing::SizeF& size) override;
    void endPage() override;

    // An equal stroke or fill (by the model's compare) keeps the cached GDI+
    // object; anything else, null included, drops it.
    void setStroke(SmartPtr<Drawing::Stroke> stroke) override;
    void setFill(SmartPtr<Drawing::Brush> fill) override;
    // Replaces the clip paths (shared, not copied); null entries are ignored.
    void setClip(const Core::Vector<SmartPtr<Drawing::Path>>& paths) override;
    // Replaces the matrix; matrices are not concatenated.
    void setTransform(const Drawing::Matrix& matrix) override;

    void drawLine(float x1, float y1, float x2, float y2) override;
    // The corner radii are not used: rounded rectangles arrive as paths.
    void drawRectangle(float x, float y, float width, float height, float rx, float ry) override;
    // Centre and radii.
    void drawEllipse(float cx, float cy, float rx, float ry) override;
    void drawPath(SmartPtr<Drawing::Path> path) override;

    // The same font object keeps the cached GDI+ font; fonts compare by identity.
    void setFont(SmartPtr<Drawing::Font> font) override;
    void drawText(const Core::String& text, int flags, float x, float y, float adjustment,
                  bool option) override;
    void drawImage(SmartPtr<Drawing::Image> image, float x, float y, float width, float height,
                   int mode) override;
    void draw3DObject(SmartPtr<Drawing::Object3D> object, float x, float y, float width,
                      float height) override;
    void drawMediaObject(SmartPtr<Drawing::MediaObject> object, float x, float y, float width,
                         float height) override;

    SmartPtr<Drawing::IOutputContext> createPatternOutputContext(float width,
                                                                 float height) override;
    void drawDocumentFragment(SmartPtr<Drawing::IOutputContext> fragment) override;
    bool isFragmentOf(SmartPtr<Drawing::IOutputContext> fragment) override;
    Core::String getHashKey() override;
    SmartPtr<Drawing::IOutputContext> createDocumentFragment(float width, float height) override;

    SmartPtr<Drawing::ResourceManager> getResourceManager() override;
    // Kind 1 (anti-aliasing) sets smoothing and text rendering on the surface
    // at once: 0 default, 1 off, 2 anti-aliased; other values throw. Other
    // kinds are ignored.
    void setProperty(const Drawing::DrawingProperty& property) override;
    void addMetadata(SmartPtr<Drawing::Metadata> metadata) override;

    // The size of text in the current font, from the font program alone: no
    // matrix, nothing painted.
    Drawing::SizeF getTextDrawSize(Core::String text);

    // Form field widgets in their light-grey style, drawn through this
    // context's own virtual operations (a derived context sees every call).
    // The rectangle is in the space of the current matrix and is shrunk in
    // place by the widget's inset when flat is false. dimmed paints at half
    // opacity; flat leaves out the three-dimensional gradient. The widgets
    // leave the stroke empty and the fill (and the button's font) as they set
    // them. Arguments without a name are accepted and not used.
    void drawButton(const Core::String&, const Core::String& label, Drawing::RectF& rect,
                    SmartPtr<Drawing::Color> textColor, SmartPtr<Drawing::Color> background,
                    SmartPtr<Drawing::Font> labelFont, bool dimmed, bool flat);
    void drawCheckbox(const Core::String&, bool, Drawing::RectF& rect, SmartPtr<Drawing::Color>,
                      SmartPtr<Drawing::Color> background, bool dimmed, bool flat);
    void drawRadioButton(const Core::String&, const Core::String&, Drawing::RectF& rect,
                         SmartPtr<Drawing::Color>, SmartPtr<Drawing::Color> background, bool dimmed,
                         bool flat);
    void drawTextField(const Core::String&, const Core::String&, int, bool, bool,
                       Drawing::RectF& rect, SmartPtr<Drawing::Color>,
                       SmartPtr<Drawing::Color> background, bool dimmed, bool flat);

protected:
    // The two halves of the drawing frame between save and restore, in this
    // order: clip first (in surface coordinates), then the matrix.
    void applyClipPath();
    void applyTransformationMatrix();

    // Saves the surface state, applies clip and matrix, and restores the state
    // when it goes out of scope, exceptions included. Every drawing operation,
    // also those of derived contexts, paints inside one.
    class DrawingFrame;

    AutoPtr<Gdiplus::Graphics> graphics;
    Drawing::SizeF pageSize;
    SmartPtr<Drawing::ResourceManager> resourceManager;
    SmartPtr<Drawing::Font> font;
    SmartPtr<Drawing::Brush> fill;
    SmartPtr<Drawing::Stroke> stroke;
    Drawing::Matrix transform;
    Core::Vector<SmartPtr<Drawing::Path>> clipPaths;
    AutoPtr<Gdiplus::Brush> gBrush;
    AutoPtr<Gdiplus::Font> gFont;
    AutoPtr<Gdiplus::Pen> gStroke;
    Drawing::ImageCache* imageCache = nullptr; // not owned; handed on, never read
    // Whether the FreeType route may composite upright glyphs from kept
    // coverage instead of drawing them back through drawPath. Contexts that
    // own their pages set it; a context on a caller's Graphics (and a class
    // derived from it to watch its drawing calls) sees every glyph as a path.
    bool glyphsFromCoverage = false;

private:
    // The page rectangle intersected with the clip paths, built on the first
    // drawing call that needs it and installed as one region by every call
    // until the clip paths or the page size change. A list that extends the
    // one it was built for (the same paths first) adds only the new paths.
    // Shared with copies, never changed once built.
    std::shared_ptr<const Gdiplus::Region> clipRegion;
    Core::Vector<SmartPtr<Drawing::Path>> clipRegionPaths;
    Drawing::SizeF clipRegionPage;

    // Glyph coverage kept for the FreeType route, made on first use. Copies
    // start without one: a cache belongs to one context and its thread.
    struct GlyphCoverageSlot {
        GlyphCoverageSlot() = default;
        GlyphCoverageSlot(const GlyphCoverageSlot&) {}
        // Nothing is copied, so assigning a slot to itself is harmless too.
        // NOLINTNEXTLINE(bugprone-unhandled-self-assignment)
        GlyphCoverageSlot& operator=(const GlyphCoverageSlot&) { return *this; }
        ~GlyphCoverageSlot() = default;
        std::shared_ptr<GlyphCoverageText> text;
    } glyphCoverage;

    Gdiplus::Color convertColor(SmartPtr<Drawing::Color> color, float opacity);
    // The brush for the current fill, built on first use for the bounds of the
    // shape about to be filled (only gradients use them) and kept until setFill
    // changes the fill.
    AutoPtr<Gdiplus::Brush> getGBrush(const Drawing::RectF& bounds);
    AutoPtr<Gdiplus::Brush> getPatternBrush(SmartPtr<Drawing::PatternBrush> pattern,
                                            const Drawing::RectF& bounds);
    // Gradient fills: a solid brush for fewer than two stops, else a GDI+
    // gradient brush fitted to bounds (the shape's bounds in matrix space).
    AutoPtr<Gdiplus::Brush> getLinearGradientBrush(SmartPtr<Drawing::LinearGradientBrush> brush,
                                                   const Drawing::RectF& bounds);
    AutoPtr<Gdiplus::Brush> getRadialGradientBrush(SmartPtr<Drawing::RadialGradientBrush> brush,
                                                   const Drawing::RectF& bounds);
    AutoPtr<Gdiplus::Pen> getGStroke();
    // Fills, then outlines, a rectangle or the ellipse inscribed in it.
    enum class BoxShape { Rectangle, Ellipse };
    void paintBox(const Drawing::RectF& box, BoxShape shape);
    // The GDI+ font for the current font, by its family name as given or
    // cleaned up from a PDF font name; kept until setFont changes the font.
    AutoPtr<Gdiplus::Font> getGFont();
    AutoPtr<Gdiplus::Font> getGFontFromPdf();
    // The current font as the family getGFont draws it (after substitution),
    // with the current size, style and weight; empty when no GDI+ font can be
    // made.
    SmartPtr<Drawing::Font> drawnFont();
    // The program that measures and positions text in the current font: the
    // document's own program, or for a system font the program of the face
    // GDI+ draws, so that glyphs are drawn with the advances of their face.
    SmartPtr<Drawing::FontProgram> fontProgram();
    void drawWithDriverString(const Core::String& text, const Gdiplus::Font& gdiFont,
                              const Gdiplus::Brush& brush,
                              const Core::Vector<Drawing::PointF>& positions, float ascent);
    void drawWithFreeType(const Core::String& text, const SmartPtr<Drawing::FontProgram>& program,
                          Core::Vector<Drawing::PointF>& positions);
    // Appends the GDI+ form of path (even-odd fill, coordinates unchanged) to
    // paths, or nothing for a null path or one without lines or curves.
    static void transformPath(SmartPtr<Drawing::Path> path,
                              std::list<AutoPtr<Gdiplus::GraphicsPath>>& paths);
    Drawing::ImageEncodingProperties getImageEncodingProperties();
};

} // namespace Drawing::GDIPLUS
