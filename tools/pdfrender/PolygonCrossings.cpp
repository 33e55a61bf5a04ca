/*
 * Counts the pairs of polygon edges that meet, and finds which polygons separate inside from
 * outside under the non-zero fill rule. Both functions list edges or bounding boxes by grid cell
 * in a sorted vector of (cell, item) pairs, so that only neighbours are compared. They add up
 * their work as they go and give up with an unfinished answer once it passes the budget. Polygons
 * are closed implicitly: an index modulo the size joins the last point to the first.
 */
#include "PolygonCrossings.h"

#include <algorithm>
#include <cmath>

namespace PdfRender {

namespace {

struct Edge {
    double ax, ay, bx, by;
    std::uint32_t polygon;
    std::uint32_t index; // position of the edge in its polygon
    std::uint32_t count; // edges of its polygon
    // The inclusive range of grid cells under the edge's bounding box, filled in once the cell
    // size is known.
    int cx0, cy0, cx1, cy1;
};

// Positive when c lies to the left of the line from a to b with y pointing up, zero when it is on
// the line: for (0,0), (10,0) and (5,3) it is 10 * 3 - 0 * 5 = 30.
double orient(double ax, double ay, double bx, double by, double cx, double cy) {
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// Only a bounding box test, so it is right only for a point already known to be on the line; meet
// calls it after an orientation of zero.
bool onSegment(double ax, double ay, double bx, double by, double px, double py) {
    return std::min(ax, bx) <= px && px <= std::max(ax, bx) && std::min(ay, by) <= py &&
           py <= std::max(ay, by);
}

// Neighbouring edges share a corner and would always count as meeting. The modulo pairs the last
// edge with the first: in a polygon of 4 edges, (3 + 1) % 4 = 0.
bool adjacent(const Edge& e, const Edge& f) {
    if (e.polygon != f.polygon) {
        return false;
    }
    const std::uint32_t n = e.count;
    return (e.index + 1) % n == f.index || (f.index + 1) % n == e.index;
}

// A proper crossing has the ends of each edge strictly on opposite sides of the other: for
// (0,0)-(4,4) and (0,4)-(4,0), o1 = 16 and o2 = -16. The second test adds edges that only touch
// and collinear ones that overlap.
bool meet(const Edge& e, const Edge& f) {
    const double o1 = orient(e.ax, e.ay, e.bx, e.by, f.ax, f.ay);
    const double o2 = orient(e.ax, e.ay, e.bx, e.by, f.bx, f.by);
    const double o3 = orient(f.ax, f.ay, f.bx, f.by, e.ax, e.ay);
    const double o4 = orient(f.ax, f.ay, f.bx, f.by, e.bx, e.by);
    if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0))) {
        return true;
    }
    return (o1 == 0 && onSegment(e.ax, e.ay, e.bx, e.by, f.ax, f.ay)) ||
           (o2 == 0 && onSegment(e.ax, e.ay, e.bx, e.by, f.bx, f.by)) ||
           (o3 == 0 && onSegment(f.ax, f.ay, f.bx, f.by, e.ax, e.ay)) ||
           (o4 == 0 && onSegment(f.ax, f.ay, f.bx, f.by, e.bx, e.by));
}

// Signed area (twice) by the shoelace formula.
double signedArea(const Polygon& p) {
    double area = 0.0;
    for (std::size_t i = 0, n = p.size(); i < n; ++i) {
        const auto& [x0, y0] = p[i];
        const auto& [x1, y1] = p[(i + 1) % n];
        area += x0 * y1 - x1 * y0;
    }
    return area;
}

// Counts the edges that pass the height y with the point on their inner side, +1 upwards and -1
// downwards. Each edge includes its lower end and excludes its upper one, so a corner exactly at y
// is not counted twice and horizontal edges do not count. For the square (0,0), (10,0), (10,10),
// (0,10) and the point (5,5), only the right edge counts, giving 1.
int windingNumber(const Polygon& p, double x, double y) {
    int winding = 0;
    for (std::size_t i = 0, n = p.size(); i < n; ++i) {
        const auto& [x0, y0] = p[i];
        const auto& [x1, y1] = p[(i + 1) % n];
        if (y0 <= y) {
            if (y1 > y && orient(x0, y0, x1, y1, x, y) > 0) {
                ++winding;
            }
        } else if (y1 <= y && orient(x0, y0, x1, y1, x, y) < 0) {
            --winding;
        }
    }
    return winding;
}

} // namespace

// A repeated point makes an edge of no length, whose two neighbours touch without being adjacent
// by index, and so would count as a crossing. Equal points at the end go too, because the closing
// edge is implicit: (0,0), (4,0), (4,4), (0,0) becomes three points.
Polygon withoutRepeatedPoints(Polygon polygon) {
    polygon.erase(std::unique(polygon.begin(), polygon.end()), polygon.end());
    while (polygon.size() > 1 && polygon.front() == polygon.back()) {
        polygon.pop_back();
    }
    return polygon;
}

// complete is set when all pairs were examined or when crossings reached the limit; in the second
// case the count is only a lower bound. The other returns leave before it is set, and their count
// must not be taken as final.
CrossingScan scanCrossings(const std::vector<Polygon>& polygons, std::int64_t workBudget,
                           std::size_t crossingLimit) {
    CrossingScan scan;
    std::vector<Edge> edges;
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (std::size_t p = 0; p < polygons.size(); ++p) {
        const Polygon& polygon = polygons[p];
        const std::size_t n = polygon.size();
        for (std::size_t i = 0; i < n; ++i) {
            const auto& [ax, ay] = polygon[i];
            const auto& [bx, by] = polygon[(i + 1) % n];
            edges.push_back(Edge{ax, ay, bx, by, static_cast<std::uint32_t>(p),
                                 static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(n), 0, 0,
                                 0, 0});
            minX = std::min(minX, ax);
            minY = std::min(minY, ay);
            maxX = std::max(maxX, ax);
            maxY = std::max(maxY, ay);
        }
    }
    scan.work = static_cast<std::int64_t>(edges.size());
    if (edges.empty()) {
        scan.complete = true;
        return scan;
    }
    // An infinite coordinate gives no usable cell size, so the scan ends here without an answer.
    if (!std::isfinite(minX) || !std::isfinite(minY) || !std::isfinite(maxX) ||
        !std::isfinite(maxY)) {
        return scan;
    }
    // Square cells about twice the mean edge length, kept only where edges
    // are (sorted by cell): a dense outline of short edges (a flattened
    // curve of a million points) costs a few cells per edge wherever it
    // lies. Cell coordinates stay below a million along each axis.
    const double w = maxX - minX;
    const double h = maxY - minY;
    double length = 0.0;
    for (const Edge& e : edges) {
        length += std::fabs(e.bx - e.ax) + std::fabs(e.by - e.ay);
    }
    // The extent term keeps cell numbers within a million per axis, and 1e-9 avoids dividing by
    // zero when all points coincide. A 100 x 100 square has a length of 400 over 4 edges, so side
    // is 200 and all its edges share one cell.
    const double side =
        std::max({2.0 * length / static_cast<double>(edges.size()), std::max(w, h) / 1e6, 1e-9});
    // Cells are numbered row by row as cy * columns + cx, which can reach about 1e12 and so needs
    // 64 bits.
    const std::int64_t columns = static_cast<std::int64_t>(w / side) + 1;
    auto cell = [&](double v, double origin) {
        return static_cast<int>(std::clamp((v - origin) / side, 0.0, 1e6));
    };
    std::vector<std::pair<std::int64_t, std::uint32_t>> members;
    for (std::uint32_t id = 0; id < edges.size(); ++id) {
        Edge& e = edges[id];
        e.cx0 = cell(std::min(e.ax, e.bx), minX);
        e.cx1 = cell(std::max(e.ax, e.bx), minX);
        e.cy0 = cell(std::min(e.ay, e.by), minY);
        e.cy1 = cell(std::max(e.ay, e.by), minY);
        // An edge is charged for its whole bounding box, so a diagonal across 3 x 3 cells costs 9,
        // and it is charged before those cells are listed.
        scan.work += std::int64_t{e.cx1 - e.cx0 + 1} * std::int64_t{e.cy1 - e.cy0 + 1};
        if (scan.work > workBudget) {
            scan.work = workBudget; // stopped before doing more
            return scan;
        }
        // The cells of one edge after another, at most a few per edge.
        if (members.size() > 4 * edges.size() + 100000) {
            scan.work = std::min(scan.work, workBudget);
            return scan;
        }
        for (int cy = e.cy0; cy <= e.cy1; ++cy) {
            for (int cx = e.cx0; cx <= e.cx1; ++cx) {
                members.emplace_back(std::int64_t{cy} * columns + cx, id);
            }
        }
    }
    // Brings the members of each cell together, so the loop below can take them as runs of equal
    // cell numbers.
    std::sort(members.begin(), members.end());
    for (std::size_t first = 0; first < members.size();) {
        std::size_t last = first;
        while (last < members.size() && members[last].first == members[first].first) {
            ++last;
        }
        const std::int64_t k = static_cast<std::int64_t>(last - first);
        // The number of pairs in the cell, charged before any is tested: 5 edges make 10. Pairs
        // skipped below are charged too.
        scan.work += k * (k - 1) / 2;
        if (scan.work > workBudget) {
            scan.work = workBudget; // stopped before doing more
            return scan;
        }
        // Undoes the row by row numbering, for the comparison with the edges' cell ranges.
        const int cx = static_cast<int>(members[first].first % columns);
        const int cy = static_cast<int>(members[first].first / columns);
        for (std::size_t i = first; i < last; ++i) {
            const Edge& e = edges[members[i].second];
            // Edges over columns 2 to 5 and 4 to 7 of one row meet in cells 4 and 5, but are
            // tested only in column max(2, 4) = 4. Without this a crossing would be counted once
            // for each shared cell.
            for (std::size_t j = i + 1; j < last; ++j) {
                const Edge& f = edges[members[j].second];
                // A pair is tested only in the first cell the two share.
                if (std::max(e.cx0, f.cx0) != cx || std::max(e.cy0, f.cy0) != cy ||
                    adjacent(e, f) || !meet(e, f)) {
                    continue;
                }
                if (++scan.crossings >= crossingLimit) {
                    scan.complete = true;
                    return scan;
                }
            }
        }
        first = last;
    }
    scan.complete = true;
    return scan;
}

// A polygon is kept when crossing it changes whether the winding number is zero. Its first point
// stands for the whole outline, which holds only if the polygons do not cross each other. Inside a
// counterclockwise outer square, a clockwise one takes the winding from 1 to 0 and is kept as a
// hole; a counterclockwise one takes it from 1 to 2 and is dropped. work is added to, not reset,
// so the budget covers what the caller had already counted.
std::optional<std::vector<bool>> nonZeroBoundaries(const std::vector<Polygon>& polygons,
                                                   std::int64_t workBudget, std::int64_t& work) {
    struct Bounds {
        double x0, y0, x1, y1;
    };
    std::vector<Bounds> bounds;
    bounds.reserve(polygons.size());
    double sides = 0.0;
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const Polygon& p : polygons) {
        Bounds b{INFINITY, INFINITY, -INFINITY, -INFINITY};
        for (const auto& [x, y] : p) {
            b.x0 = std::min(b.x0, x);
            b.y0 = std::min(b.y0, y);
            b.x1 = std::max(b.x1, x);
            b.y1 = std::max(b.y1, y);
        }
        bounds.push_back(b);
        sides += std::max(b.x1 - b.x0, b.y1 - b.y0);
        minX = std::min(minX, b.x0);
        minY = std::min(minY, b.y0);
        maxX = std::max(maxX, b.x1);
        maxY = std::max(maxY, b.y1);
        work += static_cast<std::int64_t>(p.size());
    }
    if (polygons.empty()) {
        return std::vector<bool>{};
    }
    // The polygons whose bounds hold a point, looked up on a sparse grid of
    // cells the mean size of a polygon: many small contours side by side
    // (a page of glyphs) are each tested against their neighbours only.
    const double side = std::max({sides / static_cast<double>(polygons.size()),
                                  std::max(maxX - minX, maxY - minY) / 1e6, 1e-9});
    const std::int64_t columns = static_cast<std::int64_t>((maxX - minX) / side) + 1;
    auto cell = [&](double v, double origin) {
        return static_cast<std::int64_t>(std::clamp((v - origin) / side, 0.0, 1e6));
    };
    std::vector<std::pair<std::int64_t, std::uint32_t>> cells;
    for (std::uint32_t j = 0; j < polygons.size(); ++j) {
        const Bounds& b = bounds[j];
        const std::int64_t cx0 = cell(b.x0, minX), cx1 = cell(b.x1, minX);
        const std::int64_t cy0 = cell(b.y0, minY), cy1 = cell(b.y1, minY);
        work += (cx1 - cx0 + 1) * (cy1 - cy0 + 1);
        if (work > workBudget) {
            work = workBudget; // stopped before doing more
            return std::nullopt;
        }
        for (std::int64_t cy = cy0; cy <= cy1; ++cy) {
            for (std::int64_t cx = cx0; cx <= cx1; ++cx) {
                cells.emplace_back(cy * columns + cx, j);
            }
        }
    }
    // The binary search below relies on this order.
    std::sort(cells.begin(), cells.end());

    std::vector<bool> kept(polygons.size(), false);
    for (std::size_t i = 0; i < polygons.size(); ++i) {
        if (polygons[i].empty()) {
            continue;
        }
        const double area = signedArea(polygons[i]);
        // The polygon's own contribution to the winding inside it, taken from the sign of the
        // area. With no area it is 0, so the polygon is never kept.
        const int orientation = area > 0 ? 1 : (area < 0 ? -1 : 0);
        const auto [x, y] = polygons[i][0];
        // Uses the same cell function as the bounds, so any polygon whose bounds hold the point is
        // listed in this cell. Looking in this one cell also means that no polygon is added twice.
        const std::int64_t key = cell(y, minY) * columns + cell(x, minX);
        int winding = 0;
        for (auto it = std::lower_bound(cells.begin(), cells.end(),
                                        std::pair<std::int64_t, std::uint32_t>{key, 0});
             it != cells.end() && it->first == key; ++it) {
            const std::size_t j = it->second;
            const Bounds& b = bounds[j];
            ++work;
            if (j == i || x < b.x0 || x > b.x1 || y < b.y0 || y > b.y1) {
                continue;
            }
            // The winding test visits every edge of the other polygon, so its size is charged
            // before the call.
            work += static_cast<std::int64_t>(polygons[j].size());
            if (work > workBudget) {
                work = workBudget;
                return std::nullopt;
            }
            winding += windingNumber(polygons[j], x, y);
        }
        // Entries rejected by their bounds cost one unit each and skip the check in the loop; this
        // catches them.
        if (work > workBudget) {
            work = workBudget; // stopped before doing more
            return std::nullopt;
        }
        // The polygon's own edges wind the region inside it once more.
        kept[i] = (winding != 0) != (winding + orientation != 0);
    }
    return kept;
}

} // namespace PdfRender
