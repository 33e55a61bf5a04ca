/*
 * Plain value types for geometry, in REAL and INT variants, plus the records that describe locked
 * pixels and palettes. Rectangles store an origin and a size; right and bottom edges are computed
 * on demand, and the containment, intersection and union tests build on them. Sizes are not
 * normalised, so a negative width or height can be stored and counts as an empty area.
 */
#pragma once
// Value types of GDI+: points, sizes, rectangles, locked-pixel descriptor,
// palette and graphics state id, with the SDK's members and usual helpers.

#include "platform/GdiplusPixelFormats.h"
#include "platform/WinTypes.h"

namespace Gdiplus {

using GraphicsState = UINT;
using GraphicsContainer = UINT;

class SizeF {
public:
    SizeF() : Width(0.0f), Height(0.0f) {}
    SizeF(REAL width, REAL height) : Width(width), Height(height) {}
    SizeF operator+(const SizeF& o) const { return SizeF(Width + o.Width, Height + o.Height); }
    SizeF operator-(const SizeF& o) const { return SizeF(Width - o.Width, Height - o.Height); }
    // Exact comparison with no tolerance, so values that differ only by rounding are unequal.
    BOOL Equals(const SizeF& o) const { return Width == o.Width && Height == o.Height; }
    // True only when both members are exactly zero: a size of 0 by 5 is not Empty, though a
    // rectangle of that size has an empty area.
    BOOL Empty() const { return Width == 0.0f && Height == 0.0f; }
    REAL Width;
    REAL Height;
};

class Size {
public:
    Size() : Width(0), Height(0) {}
    Size(INT width, INT height) : Width(width), Height(height) {}
    Size operator+(const Size& o) const { return Size(Width + o.Width, Height + o.Height); }
    Size operator-(const Size& o) const { return Size(Width - o.Width, Height - o.Height); }
    BOOL Equals(const Size& o) const { return Width == o.Width && Height == o.Height; }
    BOOL Empty() const { return Width == 0 && Height == 0; }
    INT Width;
    INT Height;
};

class PointF {
public:
    PointF() : X(0.0f), Y(0.0f) {}
    PointF(REAL x, REAL y) : X(x), Y(y) {}
    // Explicit, so a size never turns into a point silently in a call.
    explicit PointF(const SizeF& size) : X(size.Width), Y(size.Height) {}
    PointF operator+(const PointF& o) const { return PointF(X + o.X, Y + o.Y); }
    PointF operator-(const PointF& o) const { return PointF(X - o.X, Y - o.Y); }
    BOOL Equals(const PointF& o) const { return X == o.X && Y == o.Y; }
    REAL X;
    REAL Y;
};

class Point {
public:
    Point() : X(0), Y(0) {}
    Point(INT x, INT y) : X(x), Y(y) {}
    explicit Point(const Size& size) : X(size.Width), Y(size.Height) {}
    Point operator+(const Point& o) const { return Point(X + o.X, Y + o.Y); }
    Point operator-(const Point& o) const { return Point(X - o.X, Y - o.Y); }
    BOOL Equals(const Point& o) const { return X == o.X && Y == o.Y; }
    INT X;
    INT Y;
};

// Rectangles are half-open: Contains(x, y) means X <= x < X + Width.
class RectF {
public:
    RectF() : X(0.0f), Y(0.0f), Width(0.0f), Height(0.0f) {}
    RectF(REAL x, REAL y, REAL width, REAL height) : X(x), Y(y), Width(width), Height(height) {}
    RectF(const PointF& location, const SizeF& size)
        : X(location.X), Y(location.Y), Width(size.Width), Height(size.Height) {}
    // Allocated with new; the caller must delete it.
    RectF* Clone() const { return new RectF(X, Y, Width, Height); }
    void GetLocation(PointF* point) const { *point = PointF(X, Y); }
    void GetSize(SizeF* size) const { *size = SizeF(Width, Height); }
    void GetBounds(RectF* rect) const { *rect = *this; }
    REAL GetLeft() const { return X; }
    REAL GetTop() const { return Y; }
    REAL GetRight() const { return X + Width; }
    REAL GetBottom() const { return Y + Height; }
    BOOL IsEmptyArea() const { return Width <= 0.0f || Height <= 0.0f; }
    BOOL Equals(const RectF& r) const {
        return X == r.X && Y == r.Y && Width == r.Width && Height == r.Height;
    }
    BOOL Contains(REAL x, REAL y) const {
        return x >= X && x < X + Width && y >= Y && y < Y + Height;
    }
    BOOL Contains(const PointF& p) const { return Contains(p.X, p.Y); }
    // Edges compare inclusively here, unlike the point test, so a rectangle contains itself.
    BOOL Contains(const RectF& r) const {
        return X <= r.X && r.GetRight() <= GetRight() && Y <= r.Y && r.GetBottom() <= GetBottom();
    }
    // Moves each edge outwards by dx or dy and keeps the centre: (10, 10, 20, 20) inflated by 5, 5
    // becomes (5, 5, 30, 30). Negative amounts shrink it and can push the size below zero.
    void Inflate(REAL dx, REAL dy) {
        X -= dx;
        Y -= dy;
        Width += 2.0f * dx;
        Height += 2.0f * dy;
    }
    void Inflate(const PointF& p) { Inflate(p.X, p.Y); }
    // Replaces this rectangle with the overlap, even when the result is FALSE.
    BOOL Intersect(const RectF& r) { return Intersect(*this, *this, r); }
    // All four edges are computed before c is written, so c may be the same object as a or b, as
    // the member overload relies on. For disjoint inputs c still changes: x ranges 0 to 10 and 20
    // to 30 give left 20, right 10 and width -10, and the result is FALSE.
    static BOOL Intersect(RectF& c, const RectF& a, const RectF& b) {
        const REAL right = a.GetRight() < b.GetRight() ? a.GetRight() : b.GetRight();
        const REAL bottom = a.GetBottom() < b.GetBottom() ? a.GetBottom() : b.GetBottom();
        const REAL left = a.X > b.X ? a.X : b.X;
        const REAL top = a.Y > b.Y ? a.Y : b.Y;
        c = RectF(left, top, right - left, bottom - top);
        return !c.IsEmptyArea();
    }
    // Strict comparisons mean that rectangles which only share an edge do not intersect: with x
    // ranges 0 to 10 and 10 to 20, the test 10 > 10 fails.
    BOOL IntersectsWith(const RectF& r) const {
        return GetLeft() < r.GetRight() && GetTop() < r.GetBottom() && GetRight() > r.GetLeft() &&
               GetBottom() > r.GetTop();
    }
    // Gives the smallest rectangle around both inputs. An empty input still counts through its
    // position: (0, 0, 0, 0) with (10, 10, 5, 5) gives (0, 0, 15, 15).
    static BOOL Union(RectF& c, const RectF& a, const RectF& b) {
        const REAL right = a.GetRight() > b.GetRight() ? a.GetRight() : b.GetRight();
        const REAL bottom = a.GetBottom() > b.GetBottom() ? a.GetBottom() : b.GetBottom();
        const REAL left = a.X < b.X ? a.X : b.X;
        const REAL top = a.Y < b.Y ? a.Y : b.Y;
        c = RectF(left, top, right - left, bottom - top);
        return !c.IsEmptyArea();
    }
    void Offset(REAL dx, REAL dy) {
        X += dx;
        Y += dy;
    }
    void Offset(const PointF& p) { Offset(p.X, p.Y); }
    REAL X;
    REAL Y;
    REAL Width;
    REAL Height;
};

class Rect {
public:
    Rect() : X(0), Y(0), Width(0), Height(0) {}
    Rect(INT x, INT y, INT width, INT height) : X(x), Y(y), Width(width), Height(height) {}
    Rect(const Point& location, const Size& size)
        : X(location.X), Y(location.Y), Width(size.Width), Height(size.Height) {}
    Rect* Clone() const { return new Rect(X, Y, Width, Height); }
    void GetLocation(Point* point) const { *point = Point(X, Y); }
    void GetSize(Size* size) const { *size = Size(Width, Height); }
    void GetBounds(Rect* rect) const { *rect = *this; }
    INT GetLeft() const { return X; }
    INT GetTop() const { return Y; }
    // X + Width must fit in an INT, because signed overflow is undefined; the containment and
    // intersection tests depend on the same sum.
    INT GetRight() const { return X + Width; }
    INT GetBottom() const { return Y + Height; }
    BOOL IsEmptyArea() const { return Width <= 0 || Height <= 0; }
    BOOL Equals(const Rect& r) const {
        return X == r.X && Y == r.Y && Width == r.Width && Height == r.Height;
    }
    BOOL Contains(INT x, INT y) const {
        // The right and bottom edges are outside: with X = 0 and Width = 10, x = 9 is inside and x
        // = 10 is not. A zero or negative size contains no point.
        return x >= X && x < X + Width && y >= Y && y < Y + Height;
    }
    BOOL Contains(const Point& p) const { return Contains(p.X, p.Y); }
    BOOL Contains(const Rect& r) const {
        return X <= r.X && r.GetRight() <= GetRight() && Y <= r.Y && r.GetBottom() <= GetBottom();
    }
    void Inflate(INT dx, INT dy) {
        X -= dx;
        Y -= dy;
        Width += 2 * dx;
        Height += 2 * dy;
    }
    BOOL Intersect(const Rect& r) { return Intersect(*this, *this, r); }
    // As in RectF, c may alias an input because it is written last, and it receives a zero or
    // negative size when there is no overlap.
    static BOOL Intersect(Rect& c, const Rect& a, const Rect& b) {
        const INT right = a.GetRight() < b.GetRight() ? a.GetRight() : b.GetRight();
        const INT bottom = a.GetBottom() < b.GetBottom() ? a.GetBottom() : b.GetBottom();
        const INT left = a.X > b.X ? a.X : b.X;
        const INT top = a.Y > b.Y ? a.Y : b.Y;
        c = Rect(left, top, right - left, bottom - top);
        return !c.IsEmptyArea();
    }
    BOOL IntersectsWith(const Rect& r) const {
        return GetLeft() < r.GetRight() && GetTop() < r.GetBottom() && GetRight() > r.GetLeft() &&
               GetBottom() > r.GetTop();
    }
    void Offset(INT dx, INT dy) {
        X += dx;
        Y += dy;
    }
    INT X;
    INT Y;
    INT Width;
    INT Height;
};

// Descriptor of a locked pixel rectangle. Stride is negative for bottom-up
// memory (Scan0 is then the top row, later rows lie at lower addresses).
class BitmapData {
public:
    UINT Width;
    UINT Height;
    // Bytes from one row to the next, so row y starts at Scan0 + y * Stride. With a stride of
    // -400, row 2 starts 800 bytes below Scan0.
    INT Stride;
    // The type is qualified because the member has the same name and would otherwise change what
    // PixelFormat means inside the class.
    Gdiplus::PixelFormat PixelFormat;
    void* Scan0;
    UINT_PTR Reserved;
};

// Variable-length: 8 bytes of header, then Count entries. Allocate
// GdipGetImagePaletteSize bytes, never sizeof(ColorPalette).
struct ColorPalette {
    UINT Flags;
    UINT Count;
    // Declared with one element but followed in memory by the rest: 256 entries of 4 bytes need 8
    // + 1024 = 1032 bytes in total.
    ARGB Entries[1];
};

// Four 4-byte fields followed by two 8-byte ones fill 32 bytes without padding; the check stops a
// build where pointer size or member changes alter that total.
static_assert(sizeof(BitmapData) == 32);

} // namespace Gdiplus
