#pragma once

#include "graphics/GraphicsOutputContext.h"

#include <memory>

namespace Gdiplus {
class Bitmap;
}

namespace Drawing::GDIPLUS {

// An offscreen context that draws into a 32-bit bitmap of its own: the tile of
// a pattern brush or a document fragment painted back with
// drawDocumentFragment. It starts with a fresh state (no fill, stroke, font,
// matrix or clip of the context that made it) and the platform's default
// surface settings.
class GPatternRenderContext : public GraphicsOutputContext {
public:
    // A bitmap of width x height truncated to whole pixels; the page size is
    // the size as given. A size the platform cannot make leaves a context
    // without a surface, on which drawing has no effect.
    GPatternRenderContext(float width, float height);
    GPatternRenderContext(const GPatternRenderContext&) = delete;
    GPatternRenderContext& operator=(const GPatternRenderContext&) = delete;
    ~GPatternRenderContext() override;

    // A key of the bitmap's current pixels, computed afresh on every call.
    Core::String getHashKey() override;

    // The tile's pixels; null when the bitmap could not be made.
    Gdiplus::Bitmap* getBitmap() const { return bitmap.get(); }

private:
    std::unique_ptr<Gdiplus::Bitmap> bitmap;
};

} // namespace Drawing::GDIPLUS
