// The context's matrix and clip paths, applied afresh inside every drawing
// frame and never left on the surface between calls.
#include "graphics/GraphicsOutputContext.h"
#include "platform/Gdiplus.h"

namespace Drawing::GDIPLUS {

void GraphicsOutputContext::setTransform(const Drawing::Matrix& matrix) {
    transform = matrix;
}

void GraphicsOutputContext::setClip(const Core::Vector<SmartPtr<Drawing::Path>>& paths) {
    clipPaths = paths;
}

void GraphicsOutputContext::applyTransformationMatrix() {
    if (transform.isIdentity()) {
        return;
    }
    AutoPtr<Gdiplus::Matrix> matrix(
        new Gdiplus::Matrix(transform.getScaleX(), transform.getShearY(), transform.getShearX(),
                            transform.getScaleY(), transform.getTranslateX(),
                            transform.getTranslateY()),
        Core::Ownership::Owned);
    // A matrix GDI+ refuses (non-finite values) leaves the frame untransformed.
    if (matrix->GetLastStatus() != Gdiplus::Ok) {
        return;
    }
    // Prepend: the model matrix acts first on drawing coordinates, the
    // surface's own transform after it.
    graphics->MultiplyTransform(matrix.get(), Gdiplus::MatrixOrderPrepend);
}

void GraphicsOutputContext::applyClipPath() {
    std::list<AutoPtr<Gdiplus::GraphicsPath>> paths;
    for (const SmartPtr<Drawing::Path>& clipPath : clipPaths) {
        if (clipPath) {
            transformPath(clipPath, paths);
        }
    }
    // The page rectangle replaces whatever clip the surface had; each clip
    // path then narrows it, its interior taken by the even-odd rule. The clip
    // is set before the matrix, so it lies in the surface's coordinates.
    graphics->SetClip(Gdiplus::RectF(0.0f, 0.0f, pageSize.width, pageSize.height),
                      Gdiplus::CombineModeReplace);
    for (const AutoPtr<Gdiplus::GraphicsPath>& path : paths) {
        Gdiplus::Region region(path.get());
        graphics->SetClip(&region, Gdiplus::CombineModeIntersect);
    }
}

} // namespace Drawing::GDIPLUS
