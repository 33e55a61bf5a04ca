#pragma once

#include "Affine.h"
#include "BlendModes.h"
#include "ClipStack.h"
#include "DeviceResample.h"
#include "FontRegistry.h"
#include "ImageDecoding.h"
#include "OffscreenRaster.h"
#include "ReplayStats.h"

#include "Core/SmartPtr.h"
#include "Drawing/Brush.h"
#include "Drawing/GradientBrush.h"
#include "Drawing/IOutputContext.h"
#include "Drawing/Image.h"

#include "OutputDev.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PDFDoc;

namespace PdfRender {

// How the page context's surface relates to device pixels.
struct ReplaySettings {
    // Poppler draws in units of this many per inch: the page context's units
    // (96 for the bitmap contexts, 72 for the printer's points).
    double unitsPerInch = 96.0;
    // Device pixels per unit of the page context's surface, along x and y.
    // Decides the resolution of pattern tiles, fragments and sampled
    // shadings, and how far images are reduced before drawing.
    double pixelsPerUnitX = 1.0;
    double pixelsPerUnitY = 1.0;
    // The page context's anti-aliasing value (DrawingProperty), put back
    // after a mesh shading was painted without it.
    int antialias = 2;
    // Raster pages: give the page context a size of whole pixels rounded up
    // (wholePixelSide), as Poppler's Cairo output sizes its images.
    bool wholePixelPages = false;
};

// A Poppler output device that replays every page as calls on a
// Drawing::IOutputContext. Poppler's device space is the page context's
// surface space (Poppler is run at ReplaySettings::unitsPerInch, y down);
// each path is handed over in its user space with the CTM as the context's
// matrix, each clip path in surface space.
//
// Offscreen drawing (pattern tiles, form fragments) pushes a target: another
// context with its own clip stack and the map from Poppler's device space of
// the content being drawn into that context's surface.
// Poppler's blend mode number as ours.
inline BlendMode toBlendMode(int popplerMode) {
    return popplerMode >= 0 && popplerMode <= static_cast<int>(BlendMode::Luminosity)
               ? static_cast<BlendMode>(popplerMode)
               : BlendMode::Normal;
}

class ReplayOutputDev : public OutputDev {
public:
    ReplayOutputDev(PDFDoc* doc, Core::SmartPtr<Drawing::IOutputContext> pageContext,
                    const ReplaySettings& settings, ReplayStats& stats);
    ~ReplayOutputDev() override;

    // Ends the page on the context, starting a blank one first when Poppler
    // never began it (a page whose content could not be read at all); the
    // sizes are in the page context's units.
    void finishPage(double widthUnits, double heightUnits);

    // ----- OutputDev: capabilities
    bool upsideDown() override { return true; }
    bool useDrawChar() override { return true; }
    bool interpretType3Chars() override { return true; }
    bool useTilingPatternFill() override { return true; }
    bool useShadedFills(int type) override;

    // ----- pages and state
    void startPage(int pageNum, GfxState* state, XRef* xref) override;
    void endPage() override;
    void saveState(GfxState* state) override;
    void restoreState(GfxState* state) override;
    // Only remember the state: the replay reads every value when it paints.
    void updateAll(GfxState* state) override {
        noteOpacity(state);
        noteLineWidth(state);
    }
    void updateCTM(GfxState* state, double, double, double, double, double, double) override {
        noteLineWidth(state);
    }
    void updateFillColor(GfxState* state) override { currentState = state; }
    void updateStrokeColor(GfxState* state) override { currentState = state; }
    void updateFillOpacity(GfxState* state) override { noteOpacity(state); }
    void updateStrokeOpacity(GfxState* state) override { noteOpacity(state); }
    void updateLineWidth(GfxState* state) override { noteLineWidth(state); }

    // ----- paths
    void stroke(GfxState* state) override;
    void fill(GfxState* state) override;
    void eoFill(GfxState* state) override;
    void clip(GfxState* state) override;
    void eoClip(GfxState* state) override;
    void clipToStrokePath(GfxState* state) override;

    // ----- patterns and shadings
    bool tilingPatternFill(GfxState* state, Gfx* gfx, Catalog* cat, GfxTilingPattern* tPat,
                           const double* mat, int x0, int y0, int x1, int y1, double xStep,
                           double yStep) override;
    bool axialShadedFill(GfxState* state, GfxAxialShading* shading, double tMin,
                         double tMax) override;
    bool axialShadedSupportExtend(GfxState*, GfxAxialShading*) override { return true; }
    bool radialShadedFill(GfxState* state, GfxRadialShading* shading, double sMin,
                          double sMax) override;
    bool radialShadedSupportExtend(GfxState*, GfxRadialShading*) override { return true; }

    // ----- text
    void drawChar(GfxState* state, double x, double y, double dx, double dy, double originX,
                  double originY, CharCode code, int nBytes, const Unicode* u, int uLen) override;
    bool beginType3Char(GfxState* state, double x, double y, double dx, double dy, CharCode code,
                        const Unicode* u, int uLen) override;
    void endType3Char(GfxState* state) override;
    void endTextObject(GfxState* state) override;

    // ----- images
    void drawImageMask(GfxState* state, Object* ref, Stream* str, int width, int height,
                       bool invert, bool interpolate, bool inlineImg) override;
    void setSoftMaskFromImageMask(GfxState* state, Object* ref, Stream* str, int width, int height,
                                  bool invert, bool inlineImg, double* baseMatrix) override;
    void unsetSoftMaskFromImageMask(GfxState* state, double* baseMatrix) override;
    void drawImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                   GfxImageColorMap* colorMap, bool interpolate, const int* maskColors,
                   bool inlineImg) override;
    void drawMaskedImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                         GfxImageColorMap* colorMap, bool interpolate, Stream* maskStr,
                         int maskWidth, int maskHeight, bool maskInvert,
                         bool maskInterpolate) override;
    void drawSoftMaskedImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                             GfxImageColorMap* colorMap, bool interpolate, Stream* maskStr,
                             int maskWidth, int maskHeight, GfxImageColorMap* maskColorMap,
                             bool maskInterpolate) override;

    // ----- forms and transparency
    void beginForm(Ref id) override;
    void endForm(Ref id) override;
    void beginTransparencyGroup(GfxState* state, const double* bbox,
                                GfxColorSpace* blendingColorSpace, bool isolated, bool knockout,
                                bool forSoftMask) override;
    void endTransparencyGroup(GfxState* state) override;
    void setSoftMask(GfxState* state, const double* bbox, bool alpha, Function* transferFunc,
                     GfxColor* backdropColor) override;
    void paintTransparencyGroup(GfxState* state, const double* bbox) override;
    void clearSoftMask(GfxState* state) override;

private:
    struct SavedLevel {
        double fillOpacity = 1.0;
        double strokeOpacity = 1.0;
        int blendMode = 0;
    };
    struct Target {
        Core::SmartPtr<Drawing::IOutputContext> context;
        Affine base;          // Poppler device space -> this context's surface
        double pixelsX = 1.0; // device pixels per surface unit
        double pixelsY = 1.0;
        ClipStack clip;
        std::uint64_t clipSent = ~std::uint64_t{0};
        std::optional<GfxRGB> uncolored; // paint type 2 tile: the one color of every paint
        bool tile = false;               // a pattern cell, repeated edge to edge
        int antialias = 2;               // the context's anti-aliasing value
        // Save levels while Poppler paints a mesh shading as small fills
        // (anti-aliasing off, so that their shared edges leave no seams);
        // 0 when no mesh is being painted.
        std::size_t meshLevel = 0;
        // Set on a raster target that a mesh shading is drawn into: when its
        // mesh level ends, the raster is drawn onto the target below with
        // that target's clip outlines as anti-aliased coverage.
        std::shared_ptr<OffscreenRaster> meshRaster;
        std::vector<SavedLevel> levels;
        // The raster this target draws into, when it is one: its pixels are
        // the backdrop of what is blended onto it (ReplayBlending.cpp).
        std::shared_ptr<OffscreenRaster> raster;
        bool knockout = false; // a knockout group's raster
        // A raster of this target's size that each blended or knocked-out
        // element is drawn into, made when the first one is met.
        std::shared_ptr<OffscreenRaster> elementPool;
        // This target draws one such element into its parent's pool; it is
        // composited onto the parent when the next thing happens.
        struct Element {
            PixelBox box; // in the parent's device pixels and the pool's
            BlendMode mode = BlendMode::Normal;
            bool knockout = false;
            double opacity = 1.0; // the element's own
            std::shared_ptr<OffscreenRaster> pool;
            // A knockout element is drawn at full opacity: the state it
            // was drawn with, and the opacities to put back into it.
            GfxState* state = nullptr;
            double fillOpacity = 1.0;
            double strokeOpacity = 1.0;
        };
        std::optional<Element> element;
    };
    struct Group {
        bool forSoftMask = false;
        double previousOpacity = 1.0;
        // The offscreen raster the group's content is drawn into (raster
        // fallback, ReplayTransparency.cpp), or null when drawn directly.
        std::shared_ptr<OffscreenRaster> raster;
        GfxColorSpace* blendingColorSpace = nullptr;
    };
    // Content painted under a soft mask: drawn into its own raster until
    // the state the mask was set in is restored, then composited through
    // the mask's coverage.
    struct SoftMaskFrame {
        std::vector<std::uint8_t> coverage; // one byte per pixel of content's box
        std::shared_ptr<OffscreenRaster> content;
        std::size_t level = 0; // the content target's save depth when the mask was set
        std::size_t targetDepth = 0;
    };
    struct FormFrame {
        bool muting = false;    // a cached copy was painted: the content is skipped
        bool recording = false; // the content is being drawn into a new fragment
        std::string key;
        int pixelX = 0; // where the fragment's top-left pixel lands on the target
        int pixelY = 0;
    };
    struct Fragment {
        Core::SmartPtr<Drawing::IOutputContext> context;
        int offsetX = 0; // fragment pixel (0, 0) relative to the form's device origin
        int offsetY = 0;
    };

    Target& target() { return *targets.back(); }
    void pushTarget(Core::SmartPtr<Drawing::IOutputContext> context, const Affine& base,
                    double pixelsX, double pixelsY, double width, double height);
    void popTarget();

    // Maps of the current target.
    Affine userToSurface(GfxState* state);
    Affine userToDevice(GfxState* state);
    void noteLineWidth(GfxState* state);
    Affine surfaceToDevice() { return Affine::scale(target().pixelsX, target().pixelsY); }

    // False when nothing may be painted now (muted content, empty clip);
    // otherwise hands a changed clip to the context and counts what the
    // state asks for that the interface lacks.
    bool beginPaint(GfxState* state);
    // Hands a changed clip to the current context; false when the clip is empty.
    bool syncClip();
    double groupOpacity() const { return opacityFactor; }
    GfxRGB fillColor(GfxState* state);
    GfxRGB strokeColor(GfxState* state);
    Core::SmartPtr<Drawing::Brush> solidBrush(const GfxRGB& rgb, double opacity);
    void fillPath(GfxState* state, Core::SmartPtr<Drawing::Path> userPath);
    // While a mesh shading is painted: fills the current path, one of
    // Poppler's pieces of the mesh, over every pixel it touches (see
    // MeshPixelCover.h) and returns true; false at any other time.
    bool fillMeshPiece(GfxState* state);
    void addClip(GfxState* state, bool evenOdd);

    // Raster fallback (ReplayRasterFallback.cpp). The device pixels of the
    // current target that content of the given device bounds can reach
    // (cut to the page and the rectangle part of the clip).
    std::optional<PixelBox> reachablePixels(const Box& deviceBounds);
    // Fills device polygons by the nonzero rule through the platform's
    // winding fill offscreen, composited in the fill color and opacity.
    void fillByRaster(GfxState* state, const std::vector<Polygon>& devicePolygons);
    // The nonzero interior of device polygons as whole device pixels (the
    // pixels whose centre it holds), as a clip outline in surface units.
    Core::SmartPtr<Drawing::Path> clipByRaster(const std::vector<Polygon>& devicePolygons);
    // Draws B, G, R, A pixels with pixel (0, 0) on device pixel (box.x0,
    // box.y0) of the current target, one to one, before it returns (the
    // pixels may be a view of the caller's memory). Premultiplied pixels,
    // as a raster holds them, are drawn where they are; straight ones
    // through a premultiplied copy the platform makes.
    void drawDevicePixels(const Core::ByteArray& pixels, const PixelBox& box,
                          Drawing::PixelAlpha alpha);
    // The same for the premultiplied pixels of a raster.
    void drawDevicePixels(std::vector<std::uint8_t>& premultiplied, const PixelBox& box);

    // Anti-aliased clip edges (ReplayClipCoverage.cpp). The platform clips
    // to whole pixels; content that ends at a clip outline (shadings, which
    // fill the clip) is drawn through the rectangle part of the clip only,
    // its alpha multiplied by the outlines' coverage of each device pixel
    // of box, as the library fills them anti-aliased. Nothing when the clip
    // has no outline (or a raster cannot be made).
    std::optional<std::vector<std::uint8_t>> clipCoverage(const PixelBox& box);
    // Draws straight-alpha pixels of box through the rectangle part of the
    // clip only, their alpha multiplied by coverage; the next paint hands
    // the context the whole clip again.
    void drawCoveredPixels(Core::ByteArray pixels, const PixelBox& box,
                           const std::vector<std::uint8_t>& coverage);
    // Starts and ends a mesh shading drawn into a raster (see Target).
    bool beginMeshRaster(GfxState* state);
    void finishMeshRaster();

    // Transparency by raster fallback (ReplayTransparency.cpp). Pushes a
    // target drawing into a new raster of the device pixels that a box of
    // the current user space reaches; null when it reaches none or is too
    // large.
    std::shared_ptr<OffscreenRaster> pushRasterTarget(GfxState* state, const double* bbox);
    // Composites a raster onto the current target, its alpha multiplied by
    // opacity and, when given, by one coverage byte per pixel.
    void compositeRaster(OffscreenRaster& raster, double opacity,
                         const std::vector<std::uint8_t>* coverage,
                         BlendMode mode = BlendMode::Normal);
    // Turns a soft mask group's raster into coverage and starts drawing what
    // follows into a raster of its own, composited through it.
    void maskContent(GfxState* state, const double* bbox, OffscreenRaster& maskGroup, bool alpha,
                     Function* transferFunc, GfxColor* backdropColor,
                     GfxColorSpace* blendingColorSpace);
    // Ends the innermost soft mask: its content is composited.
    void finishSoftMask();
    // Pushes a target that draws into a new raster of a box of the current
    // target's device pixels, with the current target's levels; null when
    // the raster cannot be made.
    std::shared_ptr<OffscreenRaster> pushRasterBox(const PixelBox& box, int antialias);
    // Composites premultiplied pixels of a box of the current target's
    // device pixels onto its raster, blended for a blend mode other than
    // Normal, by shape into a knockout group, under the target's clip; false
    // when that is not how they are composited (Normal onto a plain target,
    // or a target whose pixels cannot be read).
    bool compositeOntoRaster(const std::vector<std::uint8_t>& premultiplied, const PixelBox& box,
                             BlendMode mode);
    // The coverage of the current target's clip over a box of its pixels,
    // one byte per pixel, as the library clips.
    std::vector<std::uint8_t> clipWeights(const PixelBox& box);
    // The current target's element raster, made on first use; null when it
    // has no raster of its own or the raster cannot be made.
    OffscreenRaster* elementPool();
    void countComposite(bool knockout, std::int64_t pixels);

    // Blend modes and knockout groups by raster fallback (ReplayBlending.cpp).
    // Called as an object starts to paint (after the clip was sent): when it
    // is blended onto a raster, or is an element of a knockout group, it is
    // drawn into a raster of its own that the next event composites.
    void startElement(GfxState* state);
    // Composites the element being drawn, if any, onto its target. state:
    // the state Poppler paints with now, or null when it may be gone; an
    // element of a knockout group is drawn at full opacity (its coverage is
    // its shape) and the opacities it had are put back into its state when
    // that is still the state painted with.
    void settleElement(GfxState* state);
    // Poppler changed an opacity of the state: an element's opacity put
    // back later must be the new one.
    void noteOpacity(GfxState* state);
    // Device bounds of what the object about to paint can cover: its path
    // with room for a stroke, or Poppler's clip bounds when it has none.
    Box paintBounds(GfxState* state);
    // For a page that blends: draws the whole page into a raster, so that
    // the pixels under a blended object can be read.
    void startBlendPage(int pageNum, double width, double height);

    // Draws pixels whose (0, 0) .. (w, h) image square maps to the page by
    // imageToUser then the CTM. Oversized images are reduced to about their
    // device size first; images enlarged four times or more without
    // /Interpolate are enlarged by whole pixels first, so that their pixels
    // stay sharp squares as PDF viewers show them.
    void drawPixels(GfxState* state, DecodedImage image, const Affine& imageToUser,
                    bool interpolate);
    void drawUnitSquareImage(GfxState* state, DecodedImage image, bool interpolate);
    // Where drawPixels resamples an image straight onto the device pixels:
    // the map of its pixel grid to the device, and the device pixels that
    // can show (none when nothing of it can). Nothing when the image takes
    // another route.
    struct DeviceRoute {
        Affine toDevice;
        std::optional<PixelBox> limit;
    };
    std::optional<DeviceRoute> deviceRoute(GfxState* state, int width, int height,
                                           const Affine& imageToUser, bool interpolate);
    // Draws a width x height image placed as drawUnitSquareImage places one,
    // its rows made by readRow as the resampler needs them, when it goes
    // straight onto the device pixels: the whole image is then never held.
    // False when it takes another route, before any row is read: the caller
    // decodes it and hands it to drawUnitSquareImage.
    bool drawUnitSquareRows(GfxState* state, int width, int height, bool interpolate,
                            const SourceRows& readRow);
    // drawUnitSquareRows for an image stream through its color map (with
    // the color-key ranges, or a mask no finer than the image), its alpha
    // times opacity, as decodeImage, applyMask and applyOpacity would make
    // it whole.
    struct MaskedBy {
        const Core::ByteArray& mask;
        int width;
        int height;
    };
    bool drawRows(GfxState* state, Stream* str, int width, int height, GfxImageColorMap* colorMap,
                  const int* maskColors, bool interpolate, double opacity,
                  const std::optional<MaskedBy>& masked);
    // An image under its stencil or soft mask (alpha per mask pixel) and the
    // fill opacity: row by row when the mask is no finer than the image,
    // else decoded whole and masked.
    void drawUnderMask(GfxState* state, Stream* str, int width, int height,
                       GfxImageColorMap* colorMap, bool interpolate, const MaskedBy& masked);

    // Fills the glyphs of text as the program's outlines, laid out as drawText
    // would, the em square (y up) mapped to the surface by emToSurface.
    void drawGlyphOutlines(Drawing::IOutputContext& context, const Drawing::FontProgram& program,
                           const std::u16string& text, const Affine& emToSurface);
    // Fills one glyph of program, its origin penX design units along the
    // baseline from emToSurface's; false when nothing more of the run can be
    // placed (a matrix out of range).
    bool drawGlyphOutline(Drawing::IOutputContext& context, const Drawing::FontProgram& program,
                          unsigned int glyph, double penX, const Affine& emToSurface);

    bool fillAxial(GfxState* state, GfxAxialShading* shading);
    bool fillRadialGradient(GfxState* state, GfxRadialShading* shading);
    bool fillRadialSampled(GfxState* state, GfxRadialShading* shading);
    // Fills the clip's bounds (in user space) with brush, cut to the
    // shading's extent (a surface path, or null for no limit).
    void fillClipBounds(GfxState* state, Core::SmartPtr<Drawing::GradientBrush> brush,
                        Core::SmartPtr<Drawing::Path> extent);

    // Drops the fragments of the last page: what a page looks like must not
    // depend on the pages drawn before it (a form met first is drawn directly,
    // later ones from a fragment recorded at a nearby sub-pixel phase).
    void forgetFragments();
    std::string formKey(GfxState* state, Ref id, int& pixelX, int& pixelY);
    bool startFragment(GfxState* state, Ref id, FormFrame& frame);
    // Paints a fragment with its pixel (0, 0) on device pixel (x, y) of the
    // current target.
    void paintFragment(Core::SmartPtr<Drawing::IOutputContext> fragment, int pixelX, int pixelY);

    PDFDoc* doc;
    Core::SmartPtr<Drawing::IOutputContext> pageContext;
    ReplaySettings settings;
    ReplayStats& stats;
    FontRegistry fonts;
    std::vector<std::unique_ptr<Target>> targets;
    // Starts a page of the context; sides in its units.
    void startContextPage(double width, double height);

    bool pageStarted = false;
    // The state Poppler last reported; beginForm, which gets none, reads it.
    // Cleared whenever the Gfx that owns it may be gone.
    GfxState* currentState = nullptr;
    // Poppler's Cairo output decides whether thin strokes move to pixel
    // centres when the line width or the transform changes, and keeps that
    // decision outside the graphics state: a restore brings back the width
    // but not the decision. A thin line drawn after "q 10 0 0 10 0 0 cm Q"
    // is widened to a pixel but stays where it is; the replay does the same.
    bool alignThinStrokes = false;
    int muted = 0; // > 0 while content must not be painted
    double opacityFactor = 1.0;
    std::vector<Group> groups;
    std::vector<FormFrame> forms;
    std::map<std::string, int> formUses;
    std::map<std::string, Fragment> fragments;
    std::map<std::string, Core::SmartPtr<Drawing::IOutputContext>> fragmentsByPixels;
    std::int64_t fragmentPixels = 0;
    bool maskedPatternFill = false; // an image mask asked for a pattern fill
    bool blendPage = false;         // the page is drawn into a raster, for its blend modes
    bool paintingStroke = false;    // the object being painted is a stroke (its opacity is CA)
    Group lastGroup;                // the group ended last, until painted or used as a mask
    std::vector<SoftMaskFrame> softMasks;
};

} // namespace PdfRender
