#pragma once

#include "Core/Object.h"
#include "Core/SmartPtr.h"
#include "Core/String.h"
#include "Core/Vector.h"
#include "Drawing/Brush.h"
#include "Drawing/DrawingProperty.h"
#include "Drawing/Font.h"
#include "Drawing/Geometry.h"
#include "Drawing/Image.h"
#include "Drawing/Matrix.h"
#include "Drawing/PassThrough.h"
#include "Drawing/Path.h"
#include "Drawing/ResourceManager.h"
#include "Drawing/Stroke.h"

namespace Drawing {

// The renderer's abstract drawing interface. A renderer calls startDocument,
// then per page startPage(size), state and drawing calls and endPage, and
// finally endDocument. The order of the virtual operations is part of the
// interface.
class ORVANE_API IOutputContext : public Core::Object {
public:
    IOutputContext() = default;
    IOutputContext(const IOutputContext&) = default;
    IOutputContext& operator=(const IOutputContext&) = default;
    ~IOutputContext() override;

    virtual int getType() = 0;
    virtual void startDocument() = 0;
    virtual void endDocument() = 0;
    virtual void startPage(const SizeF& size) = 0;
    virtual void endPage() = 0;

    virtual void setStroke(Core::SmartPtr<Stroke> stroke) = 0;
    virtual void setFill(Core::SmartPtr<Brush> fill) = 0;
    virtual void setClip(const Core::Vector<Core::SmartPtr<Path>>& paths) = 0;
    virtual void setTransform(const Matrix& matrix) = 0;

    virtual void drawLine(float x1, float y1, float x2, float y2) = 0;
    // rx, ry: corner radii.
    virtual void drawRectangle(float x, float y, float width, float height, float rx, float ry) = 0;
    virtual void drawEllipse(float x, float y, float width, float height) = 0;
    virtual void drawPath(Core::SmartPtr<Path> path) = 0;

    virtual void setFont(Core::SmartPtr<Font> font) = 0;
    virtual void drawText(const Core::String& text, int flags, float x, float y, float adjustment,
                          bool option) = 0;
    virtual void drawImage(Core::SmartPtr<Image> image, float x, float y, float width, float height,
                           int mode) = 0;
    virtual void draw3DObject(Core::SmartPtr<Object3D> object, float x, float y, float width,
                              float height) = 0;
    virtual void drawMediaObject(Core::SmartPtr<MediaObject> object, float x, float y, float width,
                                 float height) = 0;

    // An offscreen context of the given size whose drawing becomes a tile.
    virtual Core::SmartPtr<IOutputContext> createPatternOutputContext(float width,
                                                                      float height) = 0;
    virtual void drawDocumentFragment(Core::SmartPtr<IOutputContext> fragment) = 0;
    virtual bool isFragmentOf(Core::SmartPtr<IOutputContext> fragment) = 0;
    // A key that identifies what a fragment context holds.
    virtual Core::String getHashKey() = 0;
    // An offscreen context of the given size whose drawing is painted back later.
    virtual Core::SmartPtr<IOutputContext> createDocumentFragment(float width, float height) = 0;

    virtual Core::SmartPtr<ResourceManager> getResourceManager() = 0;
    virtual void setProperty(const DrawingProperty& property) = 0;
    virtual void addMetadata(Core::SmartPtr<Metadata> metadata) = 0;
};

} // namespace Drawing
