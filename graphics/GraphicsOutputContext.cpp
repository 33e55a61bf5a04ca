// Construction, copying, state setters, document and page operations,
// properties and the operations this context does not support.
#include "graphics/GraphicsOutputContext.h"

#include "Core/Exception.h"
#include "Drawing/OutputType.h"
#include "Fonts/ResourceManagerImpl.h"
#include "platform/Gdiplus.h"
#include "raster/BitmapOutputContext.h"

namespace Drawing::GDIPLUS {

namespace {
// Names this unit in the exceptions raised below.
constexpr const char* kSourceUnit = "GraphicsOutputContext";
}

// Leaves graphics unset, so drawing does nothing until a surface is installed.
GraphicsOutputContext::GraphicsOutputContext()
    : resourceManager(new Drawing::ResourceManagerImpl()) {}

// The surface is borrowed: it must outlive this context and is not deleted with it. The modes are
// set on the caller's surface itself and stay there afterwards. This text hint is the one
// setProperty uses for AntiAliasingOff, so setting AntiAliasingOn later changes how text is drawn.
GraphicsOutputContext::GraphicsOutputContext(Gdiplus::Graphics& surface, Drawing::ImageCache* cache)
    : GraphicsOutputContext() {
    graphics = AutoPtr<Gdiplus::Graphics>(&surface, Core::Ownership::Borrowed);
    imageCache = cache;
    surface.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    surface.SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
}

GraphicsOutputContext::GraphicsOutputContext(const GraphicsOutputContext& other) = default;

// A member added to the class must be added here as well, or assignment leaves its old value in
// place. The cached gBrush, gFont and gStroke are taken along with the fill, font and stroke they
// belong to; copying only one side would pair a cache with the wrong source.
GraphicsOutputContext& GraphicsOutputContext::operator=(const GraphicsOutputContext& other) {
    if (this != &other) {
        IOutputContext::operator=(other);
        graphics = other.graphics;
        pageSize = other.pageSize;
        resourceManager = other.resourceManager;
        font = other.font;
        fill = other.fill;
        stroke = other.stroke;
        transform = other.transform;
        clipPaths = other.clipPaths;
        gBrush = other.gBrush;
        gFont = other.gFont;
        gStroke = other.gStroke;
        imageCache = other.imageCache;
        glyphsFromCoverage = other.glyphsFromCoverage;
    }
    return *this;
}

// Members go in reverse declaration order: the cached GDI+ objects first, the
// surface last.
GraphicsOutputContext::~GraphicsOutputContext() = default;

int GraphicsOutputContext::getType() {
    return Drawing::OutputTypeGraphics;
}

void GraphicsOutputContext::startDocument() {}

void GraphicsOutputContext::endDocument() {}

// Only records the size; the surface is neither cleared nor resized.
void GraphicsOutputContext::startPage(const Drawing::SizeF& size) {
    pageSize = size;
}

void GraphicsOutputContext::endPage() {}

// An equal stroke keeps the present object and its cached gStroke, which spares a rebuild when
// callers set the same stroke repeatedly. The comparison runs only when both are present; a null
// stroke always replaces the old one and drops the cache.
void GraphicsOutputContext::setStroke(SmartPtr<Drawing::Stroke> newStroke) {
    if (newStroke && stroke && Drawing::Stroke::compare(stroke, newStroke)) {
        return;
    }
    stroke = newStroke;
    gStroke.reset();
}

// Same scheme as setStroke, with gBrush as the cache.
void GraphicsOutputContext::setFill(SmartPtr<Drawing::Brush> newFill) {
    if (newFill && fill && Drawing::Brush::compare(fill, newFill)) {
        return;
    }
    fill = newFill;
    gBrush.reset();
}

void GraphicsOutputContext::setFont(SmartPtr<Drawing::Font> newFont) {
    if (newFont && newFont == font) {
        return;
    }
    font = newFont;
    // getGFont and getGFontFromPdf return gFont for as long as it is usable, so without this reset
    // text would go on being drawn in the previous font.
    gFont.reset();
}

SmartPtr<Drawing::ResourceManager> GraphicsOutputContext::getResourceManager() {
    return resourceManager;
}

// Handles anti-aliasing alone; any other kind of property is ignored without an error.
void GraphicsOutputContext::setProperty(const Drawing::DrawingProperty& property) {
    if (property.kind != Drawing::DrawingProperty::AntiAliasing) {
        return;
    }
    Gdiplus::SmoothingMode smoothing{};
    Gdiplus::TextRenderingHint hint{};
    switch (property.value) {
    case Drawing::DrawingProperty::AntiAliasingDefault:
        smoothing = Gdiplus::SmoothingModeDefault;
        hint = Gdiplus::TextRenderingHintSystemDefault;
        break;
    // Off applies to shapes only: text keeps its ClearType grid-fitted rendering.
    case Drawing::DrawingProperty::AntiAliasingOff:
        smoothing = Gdiplus::SmoothingModeNone;
        hint = Gdiplus::TextRenderingHintClearTypeGridFit;
        break;
    case Drawing::DrawingProperty::AntiAliasingOn:
        smoothing = Gdiplus::SmoothingModeAntiAlias;
        hint = Gdiplus::TextRenderingHintAntiAlias;
        break;
    default:
        // An unknown value raises before the surface is touched, and does so even when there is no
        // surface.
        Core::raise(Core::UnreacheableCodeException(), kSourceUnit, __LINE__);
    }
    // Without a surface there is nothing to set the modes on.
    if (graphics.isUsable()) {
        // The modes live on the surface and are not remembered here, so a property set before a
        // surface is installed has no effect on that surface.
        graphics->SetSmoothingMode(smoothing);
        graphics->SetTextRenderingHint(hint);
    }
}

// Metadata is accepted and dropped, whereas the unsupported operations below raise.
void GraphicsOutputContext::addMetadata(SmartPtr<Drawing::Metadata>) {}

void GraphicsOutputContext::draw3DObject(SmartPtr<Drawing::Object3D>, float, float, float, float) {
    Core::raise(Core::UnreacheableCodeException(), kSourceUnit, __LINE__);
}

void GraphicsOutputContext::drawMediaObject(SmartPtr<Drawing::MediaObject>, float, float, float,
                                            float) {
    Core::raise(Core::UnreacheableCodeException(), kSourceUnit, __LINE__);
}

bool GraphicsOutputContext::isFragmentOf(SmartPtr<Drawing::IOutputContext>) {
    Core::raise(Core::UnreacheableCodeException(), kSourceUnit, __LINE__);
}

// GPatternRenderContext overrides this with a key of its bitmap's pixels; here there is no bitmap
// to make one from.
Core::String GraphicsOutputContext::getHashKey() {
    Core::raise(Core::UnreacheableCodeException(), kSourceUnit, __LINE__);
}

// A bitmap context's own raster settings; the neutral ones everywhere else.
Drawing::ImageEncodingProperties GraphicsOutputContext::getImageEncodingProperties() {
    // The pointer to const matters: through it the call picks a const member of
    // BitmapOutputContext and cannot come back to this non-const method.
    if (const auto* bitmapContext = dynamic_cast<const BitmapOutputContext*>(this)) {
        return bitmapContext->getImageEncodingProperties();
    }
    return Drawing::ImageEncodingProperties();
}

} // namespace Drawing::GDIPLUS
