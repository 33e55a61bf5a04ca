/*
 * Converts Poppler paths into model paths, which keep curves as curves, and into polygons of
 * chords for code that needs straight edges. Points go through the caller's affine map first, so
 * the flattening tolerance is measured in mapped units. A conversion to a model path is all or
 * nothing: one coordinate out of range gives null rather than a partial path. The loops over a
 * subpath take three points at once for a curve and one for a line.
 */
#include "PathConversion.h"

#include "GfxState.h"

#include <algorithm>
#include <cmath>

namespace PdfRender {

// Boxes that do not overlap give an inverted result, which isEmpty reports: [0, 10] and [20, 30]
// give x0 = 20 and x1 = 10.
Box Box::intersection(const Box& p, const Box& q) {
    return {std::max(p.x0, q.x0), std::max(p.y0, q.y0), std::min(p.x1, q.x1), std::min(p.y1, q.y1)};
}

// All four corners are mapped because under a rotation any of them can become the extreme one: a
// unit square turned by 45 degrees has bounds about 1.414 wide.
Box Box::transformed(const Box& box, const Affine& m) {
    double xs[4];
    double ys[4];
    m.apply(box.x0, box.y0, xs[0], ys[0]);
    m.apply(box.x1, box.y0, xs[1], ys[1]);
    m.apply(box.x0, box.y1, xs[2], ys[2]);
    m.apply(box.x1, box.y1, xs[3], ys[3]);
    return {*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4),
            *std::max_element(xs, xs + 4), *std::max_element(ys, ys + 4)};
}

namespace {

// The model keeps float coordinates; anything beyond this is a broken file,
// not a drawing.
constexpr double kCoordinateLimit = 1e8;

// Tested in double, before toFloat narrows the value. The limit itself is refused.
bool usable(double x, double y) {
    return std::isfinite(x) && std::isfinite(y) && std::fabs(x) < kCoordinateLimit &&
           std::fabs(y) < kCoordinateLimit;
}

float toFloat(double v) {
    return static_cast<float>(v);
}

} // namespace

// Empty subpaths are skipped, and a path made only of those gives null through the command count
// at the end, as does a path without subpaths.
Core::SmartPtr<Drawing::Path> toModelPath(const GfxPath* path, const Affine& m) {
    if (path == nullptr || path->getNumSubpaths() == 0) {
        return nullptr;
    }
    auto result = Core::makeSmart<Drawing::Path>();
    for (int i = 0; i < path->getNumSubpaths(); ++i) {
        const GfxSubpath* sub = path->getSubpath(i);
        const int n = sub->getNumPoints();
        if (n == 0) {
            continue;
        }
        double x = 0.0;
        double y = 0.0;
        m.apply(sub->getX(0), sub->getY(0), x, y);
        if (!usable(x, y)) {
            return nullptr;
        }
        result->moveTo(toFloat(x), toFloat(y));
        int j = 1;
        while (j < n) {
            // Poppler flags the two control points of a curve and not its end point, so a flag at
            // j means that j, j + 1 and j + 2 form one curve from the current point. With fewer
            // than two points left after j, the point is taken as a line end, which keeps the
            // index inside the subpath.
            if (sub->getCurve(j) && j + 2 < n) {
                double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0, x3 = 0.0, y3 = 0.0;
                m.apply(sub->getX(j), sub->getY(j), x1, y1);
                m.apply(sub->getX(j + 1), sub->getY(j + 1), x2, y2);
                m.apply(sub->getX(j + 2), sub->getY(j + 2), x3, y3);
                if (!usable(x1, y1) || !usable(x2, y2) || !usable(x3, y3)) {
                    return nullptr;
                }
                result->curveTo(toFloat(x1), toFloat(y1), toFloat(x2), toFloat(y2), toFloat(x3),
                                toFloat(y3));
                j += 3;
            } else {
                m.apply(sub->getX(j), sub->getY(j), x, y);
                if (!usable(x, y)) {
                    return nullptr;
                }
                result->lineTo(toFloat(x), toFloat(y));
                ++j;
            }
        }
        if (sub->isClosed()) {
            result->close();
        }
    }
    return result->getCommandCount() > 0 ? result : nullptr;
}

// Accepts four points as well as five, since the edge from the fourth back to the first is checked
// like the others. The corners may run in either direction and start anywhere.
std::optional<Box> asAxisAlignedBox(const GfxPath* path, const Affine& m) {
    if (path == nullptr || path->getNumSubpaths() != 1) {
        return std::nullopt;
    }
    const GfxSubpath* sub = path->getSubpath(0);
    int n = sub->getNumPoints();
    if (n < 4 || n > 5) {
        return std::nullopt;
    }
    double xs[5];
    double ys[5];
    for (int i = 0; i < n; ++i) {
        if (sub->getCurve(i)) {
            return std::nullopt;
        }
        m.apply(sub->getX(i), sub->getY(i), xs[i], ys[i]);
        if (!usable(xs[i], ys[i])) {
            return std::nullopt;
        }
    }
    if (n == 5) {
        // The fifth point of an explicitly closed rectangle repeats the first.
        if (xs[4] != xs[0] || ys[4] != ys[0]) {
            return std::nullopt;
        }
        n = 4;
    }
    // Each edge must run along one axis, alternating between the two.
    const double eps = 1e-9 * (1.0 + std::fabs(xs[0]) + std::fabs(ys[0]));
    // The first edge fixes the pattern for the rest. For (0,0), (10,0), (10,5), (0,5) it is
    // horizontal, so edges 0 and 2 must keep y and edges 1 and 3 must keep x, and the result is
    // [0, 10] x [0, 5].
    bool horizontalFirst = std::fabs(ys[1] - ys[0]) <= eps;
    for (int i = 0; i < 4; ++i) {
        const int k = (i + 1) % 4;
        const bool horizontal = (i % 2 == 0) == horizontalFirst;
        const double delta = horizontal ? ys[k] - ys[i] : xs[k] - xs[i];
        if (std::fabs(delta) > eps) {
            return std::nullopt;
        }
    }
    return Box{*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4),
               *std::max_element(xs, xs + 4), *std::max_element(ys, ys + 4)};
}

// The start point is not appended, so consecutive curves do not repeat their joint; the caller
// must have put it in the polygon already.
void appendFlattenedCubic(Polygon& polygon, const double (&px)[4], const double (&py)[4],
                          double tolerance) {
    // The largest second difference of the control points bounds how far
    // the chords of n steps stray from the curve.
    const double dd = std::max(std::hypot(px[0] - 2 * px[1] + px[2], py[0] - 2 * py[1] + py[2]),
                               std::hypot(px[1] - 2 * px[2] + px[3], py[1] - 2 * py[2] + py[3]));
    // A chord over 1/n of the curve strays at most 1/8 of the second derivative over n squared,
    // and that derivative is at most 6 * dd, hence 0.75. With dd = 40 and a tolerance of 0.1 this
    // is sqrt(300) = 17.3, so 18 steps.
    double steps = std::ceil(std::sqrt(0.75 * dd / tolerance));
    // Evenly spaced control points on a line give dd = 0 and so no steps; one chord is still
    // needed to reach the end point. Values that are not finite also fall back to one chord.
    if (!std::isfinite(steps) || steps < 1.0) {
        steps = 1.0;
    }
    // Limited before the cast, so a huge value cannot overflow the int. A curve that would need
    // more than 256 chords is drawn more coarsely than the tolerance asks.
    const int count = static_cast<int>(std::min(steps, 256.0));
    for (int s = 1; s <= count; ++s) {
        // At the last step t is exactly 1, so the first three weights vanish and the curve ends on
        // its end point without rounding.
        const double t = static_cast<double>(s) / count;
        const double u = 1.0 - t;
        const double w0 = u * u * u;
        const double w1 = 3 * u * u * t;
        const double w2 = 3 * u * t * t;
        const double w3 = t * t * t;
        polygon.emplace_back(w0 * px[0] + w1 * px[1] + w2 * px[2] + w3 * px[3],
                             w0 * py[0] + w1 * py[1] + w2 * py[2] + w3 * py[3]);
    }
}

Polygon flattenSubpath(const GfxSubpath* sub, const Affine& m, double tolerance) {
    Polygon polygon;
    const int n = sub->getNumPoints();
    if (n == 0) {
        return polygon;
    }
    double x = 0.0;
    double y = 0.0;
    m.apply(sub->getX(0), sub->getY(0), x, y);
    polygon.emplace_back(x, y);
    int j = 1;
    while (j < n) {
        if (sub->getCurve(j) && j + 2 < n) {
            double px[4];
            double py[4];
            // x and y carry the current point from segment to segment, already mapped; unlike the
            // model path, a polygon has no current point of its own, so both branches must update
            // them.
            px[0] = x;
            py[0] = y;
            for (int k = 1; k <= 3; ++k) {
                m.apply(sub->getX(j + k - 1), sub->getY(j + k - 1), px[k], py[k]);
            }
            appendFlattenedCubic(polygon, px, py, tolerance);
            x = px[3];
            y = py[3];
            j += 3;
        } else {
            m.apply(sub->getX(j), sub->getY(j), x, y);
            polygon.emplace_back(x, y);
            ++j;
        }
    }
    return polygon;
}

std::vector<Polygon> flatten(const GfxPath* path, const Affine& m, double tolerance) {
    std::vector<Polygon> polygons;
    if (path == nullptr) {
        return polygons;
    }
    for (int i = 0; i < path->getNumSubpaths(); ++i) {
        Polygon polygon = flattenSubpath(path->getSubpath(i), m, tolerance);
        // Fewer than three points enclose no area, so the result can hold fewer polygons than the
        // path has subpaths, and positions in the two do not correspond.
        if (polygon.size() >= 3) {
            polygons.push_back(std::move(polygon));
        }
    }
    return polygons;
}

Core::SmartPtr<Drawing::Path> polygonsToModelPath(const std::vector<Polygon>& polygons,
                                                  const Affine& m) {
    auto result = Core::makeSmart<Drawing::Path>();
    for (const Polygon& polygon : polygons) {
        if (polygon.size() < 3) {
            continue;
        }
        bool first = true;
        for (const auto& [px, py] : polygon) {
            double x = 0.0;
            double y = 0.0;
            m.apply(px, py, x, y);
            if (!usable(x, y)) {
                return nullptr;
            }
            if (first) {
                result->moveTo(toFloat(x), toFloat(y));
                first = false;
            } else {
                result->lineTo(toFloat(x), toFloat(y));
            }
        }
        // Closing draws the edge from the last point back to the first, which a polygon does not
        // store.
        result->close();
    }
    return result->getCommandCount() > 0 ? result : nullptr;
}

} // namespace PdfRender
