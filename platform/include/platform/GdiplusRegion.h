/*
 * Owns a native GDI+ region handle and changes it in place by combining it with rectangles, paths
 * or other regions. The public set operations only choose a CombineMode; the private Combine
 * overloads unwrap the operand and make the flat call. Results go through SetStatus, which keeps a
 * failure in lastResult until GetLastStatus reads and clears it.
 */
#pragma once
// Region wrapper: resolution-independent areas built from rectangles and paths.

#include "platform/GdiplusBase.h"
#include "platform/GdiplusFlat.h"
#include "platform/GdiplusPath.h"

namespace Gdiplus {

// A forward declaration is enough because Graphics is used here only as a pointer.
class Graphics;

class Region : public GdiplusBase {
public:
    // The infinite region.
    Region() {
        GpRegion* r = nullptr;
        lastResult = GdipCreateRegion(&r);
        nativeRegion = r;
    }
    explicit Region(const RectF& rect) {
        GpRegion* r = nullptr;
        lastResult = GdipCreateRegionRect(&rect, &r);
        nativeRegion = r;
    }
    // A null path is forwarded as a null native path, and the outcome of the call lands in
    // lastResult.
    explicit Region(const GraphicsPath* path) {
        GpRegion* r = nullptr;
        lastResult = GdipCreateRegionPath(path != nullptr ? path->GetNativePath() : nullptr, &r);
        nativeRegion = r;
    }
    ~Region() {
        if (nativeRegion != nullptr) {
            GdipDeleteRegion(nativeRegion);
        }
    }

    // The caller must delete the returned region. On failure the result is null and the status
    // stays on this region, not on a new one.
    Region* Clone() const {
        GpRegion* r = nullptr;
        if (SetStatus(GdipCloneRegion(nativeRegion, &r)) != Ok) {
            return nullptr;
        }
        return new Region(r);
    }
    Status MakeInfinite() { return SetStatus(GdipSetInfinite(nativeRegion)); }
    Status MakeEmpty() { return SetStatus(GdipSetEmpty(nativeRegion)); }

    Status Intersect(const RectF& rect) { return Combine(rect, CombineModeIntersect); }
    // A literal nullptr does not compile here, since it matches the path and region overloads
    // equally well.
    Status Intersect(const GraphicsPath* path) { return Combine(path, CombineModeIntersect); }
    Status Intersect(const Region* region) { return Combine(region, CombineModeIntersect); }
    Status Union(const RectF& rect) { return Combine(rect, CombineModeUnion); }
    Status Union(const GraphicsPath* path) { return Combine(path, CombineModeUnion); }
    Status Union(const Region* region) { return Combine(region, CombineModeUnion); }
    Status Xor(const RectF& rect) { return Combine(rect, CombineModeXor); }
    Status Xor(const GraphicsPath* path) { return Combine(path, CombineModeXor); }
    Status Xor(const Region* region) { return Combine(region, CombineModeXor); }
    // Exclude keeps the part of this region outside the operand; Complement keeps the part of the
    // operand outside this region. With this region covering x 0 to 10 and the operand 5 to 15,
    // Exclude leaves 0 to 5 and Complement leaves 10 to 15.
    Status Exclude(const RectF& rect) { return Combine(rect, CombineModeExclude); }
    Status Exclude(const GraphicsPath* path) { return Combine(path, CombineModeExclude); }
    Status Exclude(const Region* region) { return Combine(region, CombineModeExclude); }
    Status Complement(const RectF& rect) { return Combine(rect, CombineModeComplement); }
    Status Complement(const GraphicsPath* path) { return Combine(path, CombineModeComplement); }
    Status Complement(const Region* region) { return Combine(region, CombineModeComplement); }

    // The point is in the region's own coordinates; g is accepted for the SDK's
    // signature and does not change the answer.
    BOOL IsVisible(REAL x, REAL y, const Graphics* g = nullptr) const {
        (void)g;
        // Starts as FALSE, so a call that fails without writing it reads as not visible;
        // GetLastStatus tells the two apart.
        BOOL result = FALSE;
        SetStatus(GdipIsVisibleRegionPoint(nativeRegion, x, y, nullptr, &result));
        return result;
    }
    BOOL IsVisible(const PointF& p, const Graphics* g = nullptr) const {
        return IsVisible(p.X, p.Y, g);
    }

    // Returns the last recorded failure and resets it to Ok, which is why lastResult is mutable.
    Status GetLastStatus() const {
        const Status s = lastResult;
        lastResult = Ok;
        return s;
    }
    GpRegion* GetNativeRegion() const { return nativeRegion; }

private:
    // Takes ownership of r; Clone uses it to wrap the handle it has just received.
    explicit Region(GpRegion* r) : nativeRegion(r), lastResult(Ok) {}
    Status Combine(const RectF& rect, CombineMode mode) {
        return SetStatus(GdipCombineRegionRect(nativeRegion, &rect, mode));
    }
    Status Combine(const GraphicsPath* path, CombineMode mode) {
        return SetStatus(GdipCombineRegionPath(
            nativeRegion, path != nullptr ? path->GetNativePath() : nullptr, mode));
    }
    Status Combine(const Region* region, CombineMode mode) {
        return SetStatus(GdipCombineRegionRegion(
            nativeRegion, region != nullptr ? region->nativeRegion : nullptr, mode));
    }
    Status SetStatus(Status s) const {
        if (s != Ok) {
            lastResult = s;
        }
        return s;
    }

    GpRegion* nativeRegion = nullptr;
    mutable Status lastResult = Ok;
};

} // namespace Gdiplus
