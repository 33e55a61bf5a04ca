#pragma once
// The object behind GpRegion*: an immutable tree of rectangles and paths joined
// by combine operations, in the region's own (world) coordinates. Nodes are
// shared between clones and never change after construction.

#include "geometry/PathData.h"
#include "platform/GdiplusEnums.h"
#include "platform/GdiplusGpTypes.h"

#include <memory>
#include <vector>

namespace Gdiplus {
namespace detail {

struct RegionNode {
    enum class Kind { Infinite, Empty, Rect, Path, Combine };
    Kind kind = Kind::Infinite;
    RectF rect;                          // Kind::Rect, normalised (non-negative sizes)
    PathData path;                       // Kind::Path
    CombineMode op = CombineModeReplace; // Kind::Combine: left op right
    std::shared_ptr<const RegionNode> left, right;

    static std::shared_ptr<const RegionNode> infinite();
    static std::shared_ptr<const RegionNode> empty();
    static std::shared_ptr<const RegionNode> rectangle(const RectF& r);
    static std::shared_ptr<const RegionNode> outline(const PathData& p);
    static std::shared_ptr<const RegionNode> combine(std::shared_ptr<const RegionNode> a,
                                                     std::shared_ptr<const RegionNode> b,
                                                     CombineMode op);

    bool contains(REAL x, REAL y) const;
    // When the region is an intersection of leaves only, appends them
    // (Infinite leaves contribute nothing) and answers true.
    bool collectIntersection(std::vector<const RegionNode*>& leaves) const;
    // The leaf as an outline (Rect and Path leaves; Empty gives an empty rectangle).
    PathData leafOutline() const;
};

// a := a op b over the bytes of two 0/255 masks of equal size.
void combineMaskBytes(unsigned char* a, const unsigned char* b, size_t count, CombineMode op);

} // namespace detail

class GpRegion {
public:
    std::shared_ptr<const detail::RegionNode> root = detail::RegionNode::infinite();
};

} // namespace Gdiplus
