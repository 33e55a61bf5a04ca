// The context's matrix and clip paths, applied afresh inside every drawing
// frame and never left on the surface between calls.
#include "graphics/GraphicsOutputContext.h"
#include "platform/Gdiplus.h"

#include <unordered_set>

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
    // The page rectangle replaces whatever clip the surface had; each clip
    // path then narrows it, its interior taken by the even-odd rule. The clip
    // is set before the matrix, so it lies in the surface's coordinates.
    const bool samePage = clipRegion && clipRegionPage.width == pageSize.width &&
                          clipRegionPage.height == pageSize.height;
    int common = 0;
    if (samePage) {
        while (common < clipRegionPaths.size() && common < clipPaths.size() &&
               clipRegionPaths[common].get() == clipPaths[common].get()) {
            ++common;
        }
    }
    if (!samePage || common < clipRegionPaths.size() || common < clipPaths.size()) {
        const bool extend = samePage && common == clipRegionPaths.size();
        std::shared_ptr<Gdiplus::Region> region(
            extend
                ? clipRegion->Clone()
                : new Gdiplus::Region(Gdiplus::RectF(0.0f, 0.0f, pageSize.width, pageSize.height)));
        Core::Vector<SmartPtr<Drawing::Path>> built;
        if (extend) {
            built = clipRegionPaths;
        } else {
            common = 0;
        }
        // A path the region was already intersected with changes nothing
        // again: a clip of one path repeated thousands of times is one path.
        std::unordered_set<const Drawing::Path*> taken;
        for (int i = 0; i < common; ++i) {
            taken.insert(clipPaths[i].get());
        }
        for (int i = common; i < clipPaths.size(); ++i) {
            if (clipPaths[i] && taken.insert(clipPaths[i].get()).second) {
                std::list<AutoPtr<Gdiplus::GraphicsPath>> paths;
                transformPath(clipPaths[i], paths);
                for (const AutoPtr<Gdiplus::GraphicsPath>& path : paths) {
                    region->Intersect(path.get());
                }
            }
            built.add(clipPaths[i]);
        }
        // Kept only once complete: a path that throws leaves the cache as it was.
        clipRegion = std::move(region);
        clipRegionPaths = std::move(built);
        clipRegionPage = pageSize;
    }
    graphics->SetClip(clipRegion.get(), Gdiplus::CombineModeReplace);
}

} // namespace Drawing::GDIPLUS
