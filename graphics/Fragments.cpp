// Offscreen pattern and fragment contexts, and painting a fragment back.
#include "Core/Exception.h"
#include "graphics/DrawingFrame.h"
#include "graphics/GPatternRenderContext.h"

namespace Drawing::GDIPLUS {

SmartPtr<Drawing::IOutputContext> GraphicsOutputContext::createPatternOutputContext(float width,
                                                                                    float height) {
    return SmartPtr<Drawing::IOutputContext>(new GPatternRenderContext(width, height));
}

SmartPtr<Drawing::IOutputContext> GraphicsOutputContext::createDocumentFragment(float width,
                                                                                float height) {
    return createPatternOutputContext(width, height);
}

void GraphicsOutputContext::drawDocumentFragment(SmartPtr<Drawing::IOutputContext> fragment) {
    DrawingFrame frame(*this);
    if (!frame) {
        return;
    }
    // Only contexts made by createPatternOutputContext or
    // createDocumentFragment hold pixels to paint.
    auto* source = dynamic_cast<GPatternRenderContext*>(fragment.get());
    if (source == nullptr) {
        if (fragment.isNull()) {
            Core::raise(Core::NullPointerException(), "GraphicsOutputContext", __LINE__);
        }
        Core::raise(Core::UnreacheableCodeException(), "GraphicsOutputContext", __LINE__);
    }
    Gdiplus::Bitmap* pixels = source->getBitmap();
    if (pixels == nullptr) {
        return;
    }
    // One world unit per pixel, the top left corner at the matrix's origin.
    const auto width = static_cast<int>(pixels->GetWidth());
    const auto height = static_cast<int>(pixels->GetHeight());
    frame.surface().DrawImage(pixels, 0, 0, width, height);
}

} // namespace Drawing::GDIPLUS
