// Flat API of regions.

#include "core/Api.h"
#include "geometry/GpPath.h"
#include "geometry/GpRegion.h"
#include "platform/GdiplusFlat.h"

#include <memory>

namespace Gdiplus {

using detail::allFinite;
using detail::apiCall;
using detail::RegionNode;

namespace {

// A range test, which relies on the modes being numbered without gaps from Replace to Complement.
// It keeps other values out of the tree, where combineBools would treat them like Replace.
bool validCombine(CombineMode mode) {
    return mode >= CombineModeReplace && mode <= CombineModeComplement;
}

} // namespace

extern "C" {

// A fresh region is infinite, the default of GpRegion's root, so intersecting it with a shape
// gives that shape.
Status WINGDIPAPI GdipCreateRegion(GpRegion** region) {
    return apiCall([&] {
        if (region == nullptr) {
            return InvalidParameter;
        }
        *region = std::make_unique<GpRegion>().release();
        return Ok;
    });
}

Status WINGDIPAPI GdipCreateRegionRect(GDIPCONST RectF* rect, GpRegion** region) {
    return apiCall([&] {
        if (rect == nullptr || region == nullptr ||
            !allFinite(rect->X, rect->Y, rect->Width, rect->Height)) {
            return InvalidParameter;
        }
        auto created = std::make_unique<GpRegion>();
        // Negative sizes are accepted and normalised: (10, 10, -4, 6) is stored as (6, 10, 4, 6).
        created->root = RegionNode::rectangle(*rect);
        *region = created.release();
        return Ok;
    });
}

Status WINGDIPAPI GdipCreateRegionPath(GpPath* path, GpRegion** region) {
    return apiCall([&] {
        if (path == nullptr || region == nullptr) {
            return InvalidParameter;
        }
        auto created = std::make_unique<GpRegion>();
        // The node takes a copy of the outline and its fill mode, so later changes to the path, or
        // its deletion, do not affect the region.
        created->root = RegionNode::outline(path->data);
        *region = created.release();
        return Ok;
    });
}

// Copies just the pointer to the root. Both regions then share the tree, but later calls replace a
// region's own root and leave the other as it was.
Status WINGDIPAPI GdipCloneRegion(GpRegion* region, GpRegion** cloneRegion) {
    return apiCall([&] {
        if (region == nullptr || cloneRegion == nullptr) {
            return InvalidParameter;
        }
        *cloneRegion = std::make_unique<GpRegion>(*region).release();
        return Ok;
    });
}

Status WINGDIPAPI GdipDeleteRegion(GpRegion* region) {
    return apiCall([&] {
        if (region == nullptr) {
            return InvalidParameter;
        }
        // Nodes still used by a clone or a combined region live on through their shared_ptr.
        delete region;
        return Ok;
    });
}

Status WINGDIPAPI GdipSetInfinite(GpRegion* region) {
    return apiCall([&] {
        if (region == nullptr) {
            return InvalidParameter;
        }
        // Only this region lets go of its old tree; others sharing it are unaffected.
        region->root = RegionNode::infinite();
        return Ok;
    });
}

Status WINGDIPAPI GdipSetEmpty(GpRegion* region) {
    return apiCall([&] {
        if (region == nullptr) {
            return InvalidParameter;
        }
        region->root = RegionNode::empty();
        return Ok;
    });
}

Status WINGDIPAPI GdipCombineRegionRect(GpRegion* region, GDIPCONST RectF* rect, CombineMode mode) {
    return apiCall([&] {
        if (region == nullptr || rect == nullptr || !validCombine(mode) ||
            !allFinite(rect->X, rect->Y, rect->Width, rect->Height)) {
            return InvalidParameter;
        }
        // The old root becomes the left operand. With (0, 0, 10, 10) Exclude (5, 0, 10, 10), the
        // point (2, 2) stays inside and (7, 2) does not. Except for Replace, each call adds a
        // level to the tree, which later queries walk recursively.
        region->root = RegionNode::combine(region->root, RegionNode::rectangle(*rect), mode);
        return Ok;
    });
}

Status WINGDIPAPI GdipCombineRegionPath(GpRegion* region, GpPath* path, CombineMode mode) {
    return apiCall([&] {
        if (region == nullptr || path == nullptr || !validCombine(mode)) {
            return InvalidParameter;
        }
        // As with rectangles, the region is the left operand: Complement leaves the part of the
        // path outside the old region.
        region->root = RegionNode::combine(region->root, RegionNode::outline(path->data), mode);
        return Ok;
    });
}

Status WINGDIPAPI GdipCombineRegionRegion(GpRegion* region, GpRegion* region2, CombineMode mode) {
    return apiCall([&] {
        if (region == nullptr || region2 == nullptr || !validCombine(mode)) {
            return InvalidParameter;
        }
        // region2 keeps its own root and may be the same object as region: Xor with itself gives a
        // node with two equal children, which contains no point.
        region->root = RegionNode::combine(region->root, region2->root, mode);
        return Ok;
    });
}

// The graphics argument is unnamed and ignored, so the point is tested directly in the region's
// own coordinates.
Status WINGDIPAPI GdipIsVisibleRegionPoint(GpRegion* region, REAL x, REAL y, GpGraphics*,
                                           BOOL* result) {
    return apiCall([&] {
        if (region == nullptr || result == nullptr || !allFinite(x, y)) {
            return InvalidParameter;
        }
        *result = region->root->contains(x, y) ? TRUE : FALSE;
        return Ok;
    });
}

} // extern "C"

} // namespace Gdiplus
