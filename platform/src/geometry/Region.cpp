/*
 * Builds region trees and evaluates them, either for a point or, through the same truth table, for
 * the bytes of two masks. The factory functions fill in a node and return it as const, so subtrees
 * can be shared freely between regions. A query descends through Combine nodes to the leaves and
 * joins their answers on the way back; path leaves are answered by a small cairo context kept per
 * thread.
 */
#include "geometry/GpRegion.h"

#include "core/CairoPtr.h"
#include "geometry/NormalisedRect.h"

#include <cmath>

namespace Gdiplus::detail {
namespace {

// A 1 x 1 surface whose context answers point-in-path queries.
cairo_t* queryContext() {
    // One context per thread, as concurrent queries would disturb each other's current path. The 1
    // x 1 size is no limit, because cairo_in_fill ignores the surface's dimensions. The context
    // holds its own reference to the surface, so the local SurfacePtr may go.
    thread_local CairoPtr cr = [] {
        SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1));
        return CairoPtr(cairo_create(surface.get()));
    }();
    return cr.get();
}

// a is the existing content and b the operand, which matters for the two differences: Exclude
// keeps a without b, Complement keeps b without a.
bool combineBools(bool a, bool b, CombineMode op) {
    switch (op) {
    case CombineModeReplace:
        return b;
    case CombineModeIntersect:
        return a && b;
    case CombineModeUnion:
        return a || b;
    case CombineModeXor:
        return a != b;
    case CombineModeExclude:
        return a && !b;
    case CombineModeComplement:
        return b && !a;
    }
    return b;
}

} // namespace

std::shared_ptr<const RegionNode> RegionNode::infinite() {
    // One shared node serves every infinite region; this works because nodes are not modified once
    // handed out.
    static const auto node = std::make_shared<const RegionNode>();
    return node;
}

std::shared_ptr<const RegionNode> RegionNode::empty() {
    auto node = std::make_shared<RegionNode>();
    node->kind = Kind::Empty;
    return node;
}

std::shared_ptr<const RegionNode> RegionNode::rectangle(const RectF& r) {
    auto node = std::make_shared<RegionNode>();
    node->kind = Kind::Rect;
    node->rect = normalised(r);
    return node;
}

std::shared_ptr<const RegionNode> RegionNode::outline(const PathData& p) {
    auto node = std::make_shared<RegionNode>();
    node->kind = Kind::Path;
    node->path = p;
    return node;
}

std::shared_ptr<const RegionNode> RegionNode::combine(std::shared_ptr<const RegionNode> a,
                                                      std::shared_ptr<const RegionNode> b,
                                                      CombineMode op) {
    // Replace needs no node: the old tree is dropped and b becomes the result.
    if (op == CombineModeReplace) {
        return b;
    }
    auto node = std::make_shared<RegionNode>();
    node->kind = Kind::Combine;
    node->op = op;
    node->left = std::move(a);
    node->right = std::move(b);
    return node;
}

bool RegionNode::contains(REAL x, REAL y) const {
    switch (kind) {
    case Kind::Infinite:
        return true;
    case Kind::Empty:
        return false;
    case Kind::Rect:
        return rect.Contains(x, y);
    case Kind::Path: {
        cairo_t* cr = queryContext();
        // The context is reused, so the path is cleared before the query, and again afterwards so
        // that it does not hold on to this outline.
        cairo_new_path(cr);
        path.appendTo(cr);
        cairo_set_fill_rule(cr, cairoFillRule(path.fillMode));
        const bool inside = cairo_in_fill(cr, x, y) != 0;
        cairo_new_path(cr);
        return inside;
    }
    case Kind::Combine:
        return combineBools(left->contains(x, y), right->contains(x, y), op);
    }
    return false;
}

bool RegionNode::collectIntersection(std::vector<const RegionNode*>& leaves) const {
    switch (kind) {
    case Kind::Infinite:
        return true;
    case Kind::Empty:
    case Kind::Rect:
    case Kind::Path:
        leaves.push_back(this);
        return true;
    case Kind::Combine:
        // A false answer can leave leaves partly filled: for (A and B) and (C or D), A and B are
        // appended before the union fails. Callers must then ignore the list. True with nothing
        // appended means the region is infinite.
        return op == CombineModeIntersect && left->collectIntersection(leaves) &&
               right->collectIntersection(leaves);
    }
    return false;
}

PathData RegionNode::leafOutline() const {
    if (kind == Kind::Path) {
        return path;
    }
    PathData out;
    if (kind == Kind::Rect) {
        addRectangleFigure(out, rect.X, rect.Y, rect.Width, rect.Height);
    } else {
        // Four coinciding corners enclose no area. Infinite and Combine nodes would get this as
        // well, so call it on leaves from collectIntersection, which never appends those kinds.
        addRectangleFigure(out, 0.0f, 0.0f, 0.0f, 0.0f);
    }
    return out;
}

void combineMaskBytes(unsigned char* a, const unsigned char* b, size_t count, CombineMode op) {
    for (size_t i = 0; i < count; ++i) {
        // Any non-zero byte counts as inside, and the result is written back as exactly 0 or 255.
        const bool r = combineBools(a[i] != 0, b[i] != 0, op);
        a[i] = r ? 255 : 0;
    }
}

} // namespace Gdiplus::detail
