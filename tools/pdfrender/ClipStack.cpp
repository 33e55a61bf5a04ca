/*
 * Keeps the current clip as one box plus a linked list of outlines, and turns it into a list of
 * paths only when paths() is asked. Each change to the clip takes a fresh version number, and
 * paths() rebuilds its list when that number differs from the one it last built for. Levels share
 * their outline entries, so an intersection stored in an entry by merge serves every level that
 * reaches it, also after a restore. reset sets the page and the pixel scale that the other methods
 * work with.
 */
#include "ClipStack.h"

#include "ClipperGrid.h"
#include "PolygonCrossings.h"

#include "Drawing/PathCommand.h"

#include <algorithm>
#include <cmath>

namespace PdfRender {

namespace {

// Applied after scaling to device pixels, so a curve is split more finely on a denser surface.
constexpr double kTolerancePixels = 0.1;

// The outline's subpaths as device polygons (curves flattened).
std::vector<Polygon> devicePolygons(const Drawing::Path& path, double sx, double sy) {
    std::vector<Polygon> polygons;
    Polygon current;
    double x = 0.0;
    double y = 0.0;
    // Ends the running subpath. Fewer than three distinct points enclose no area and are dropped.
    auto finish = [&] {
        current = withoutRepeatedPoints(std::move(current));
        if (current.size() >= 3) {
            polygons.push_back(std::move(current));
        }
        current.clear();
    };
    for (int i = 0; i < path.getCommandCount(); ++i) {
        const Drawing::PathCommand& c = path.getCommandAt(i);
        switch (c.kind) {
        case Drawing::PathCommand::MoveTo:
            finish();
            x = double{c.x} * sx;
            y = double{c.y} * sy;
            current.emplace_back(x, y);
            break;
        case Drawing::PathCommand::LineTo:
            x = double{c.x} * sx;
            y = double{c.y} * sy;
            current.emplace_back(x, y);
            break;
        case Drawing::PathCommand::CurveTo: {
            // A curve command holds no start point, so x and y carry the end of the previous
            // segment.
            const double px[4] = {x, double{c.x1} * sx, double{c.x2} * sx, double{c.x} * sx};
            const double py[4] = {y, double{c.y1} * sy, double{c.y2} * sy, double{c.y} * sy};
            appendFlattenedCubic(current, px, py, kTolerancePixels);
            x = px[3];
            y = py[3];
            break;
        }
        case Drawing::PathCommand::Close:
            finish();
            break;
        default:
            break;
        }
    }
    // The last subpath may lack a Close; it still counts as closed for the fill.
    finish();
    return polygons;
}

std::size_t vertexCount(const std::vector<Polygon>& polygons) {
    std::size_t n = 0;
    for (const Polygon& p : polygons) {
        n += p.size();
    }
    return n;
}

} // namespace

void ClipStack::reset(double width, double height, double px, double py) {
    page = Box{0.0, 0.0, width, height};
    // merge divides by these scales, so zero, negative, infinite or NaN values fall back to 1.
    pixelsX = px > 0.0 && std::isfinite(px) ? px : 1.0;
    pixelsY = py > 0.0 && std::isfinite(py) ? py : 1.0;
    saved.clear();
    current = Level{};
    current.box = page;
    intersections = 0;
    // The new Level has version 0, so it needs a number of its own. nextVersion runs on across
    // resets, which keeps a list built for an earlier page from matching.
    changed();
}

void ClipStack::save() {
    saved.push_back(current);
}

void ClipStack::restore() {
    if (saved.empty()) {
        // More restores than saves: a broken content stream; keep the clip.
        return;
    }
    // The level returns with its old version, so if paths() was not called since the save, a list
    // built before it is still valid.
    current = std::move(saved.back());
    saved.pop_back();
}

void ClipStack::addPath(Core::SmartPtr<Drawing::Path> surfacePath) {
    // An empty clip cannot grow again by intersection; only restore or reset ends this state.
    if (current.empty) {
        return;
    }
    if (surfacePath.isNull() || surfacePath->getCommandCount() == 0) {
        // A path without an interior leaves nothing visible.
        current.empty = true;
        changed();
        return;
    }
    auto entry = std::make_shared<Entry>();
    entry->outline = std::move(surfacePath);
    // The new entry points back to the old list instead of altering it, so saved levels keep
    // seeing their own outlines.
    entry->parent = current.outlines;
    entry->depth = current.outlines ? current.outlines->depth + 1 : 1;
    current.outlines = std::move(entry);
    changed();
}

void ClipStack::addBox(const Box& surfaceBox) {
    if (current.empty) {
        return;
    }
    // Returning before changed() keeps the version, and with it the list already built.
    if (surfaceBox.contains(current.box)) {
        return; // no narrower than what is there
    }
    current.box = Box::intersection(current.box, surfaceBox);
    current.hasBox = true;
    if (current.box.isEmpty()) {
        current.empty = true;
    }
    changed();
}

std::size_t ClipStack::outlineCount() const {
    return current.outlines ? current.outlines->depth : 0;
}

void ClipStack::merge(const Entry* entry) {
    // The entries back to the first one already tried (or the first of all),
    // merged from there forwards: each entry is merged once, whichever level
    // asks first.
    std::vector<const Entry*> chain;
    // Entries are marked oldest first, so when one is tried, those before it are too and the walk
    // can stop.
    for (const Entry* e = entry; e != nullptr && !e->tried; e = e->parent.get()) {
        chain.push_back(e);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Entry* e = *it;
        // Marked before the work, so that an entry given up below is not attempted again.
        e->tried = true;
        const Entry* before = e->parent.get();
        if (before != nullptr && before->merged.isNull()) {
            // The one before could not be merged: a new intersection starts here.
            e->below = before;
            before = nullptr;
        } else if (before != nullptr) {
            e->below = before->below;
        }
        std::vector<Polygon> own = devicePolygons(*e->outline, pixelsX, pixelsY);
        const std::size_t vertices =
            vertexCount(own) + (before != nullptr ? vertexCount(before->polygons) : 0);
        // Leaving merged null makes paths() list the outline itself and the next entry start
        // afresh.
        if (vertices > kMergedVertices) {
            continue;
        }
        ClipperLib::Paths result;
        if (before == nullptr) {
            // An outline that crosses itself costs Clipper in proportion to
            // its crossings: only outlines without any are merged.
            const CrossingScan scan =
                scanCrossings(own, static_cast<std::int64_t>(16 * vertices + 100000), 1);
            // A scan that ran out of its budget is treated like one that found a crossing.
            if (!scan.complete || scan.crossings != 0) {
                continue;
            }
            ClipperLib::SimplifyPolygons(toClipper(own), result, ClipperLib::pftEvenOdd);
        } else {
            ClipperLib::Clipper clipper;
            clipper.AddPaths(toClipper(before->polygons), ClipperLib::ptSubject, true);
            clipper.AddPaths(toClipper(own), ClipperLib::ptClip, true);
            clipper.Execute(ClipperLib::ctIntersection, result, ClipperLib::pftEvenOdd,
                            ClipperLib::pftEvenOdd);
        }
        // Counts the simplified first outline of a run too, not just intersections of two.
        ++intersections;
        // The polygons are kept so that the next entry can intersect with them without going back
        // to earlier outlines.
        e->polygons = fromClipper(result);
        e->merged = polygonsToModelPath(e->polygons, Affine::scale(1.0 / pixelsX, 1.0 / pixelsY));
        // The substitute also keeps merged non-null, since null would mean that this entry could
        // not be merged.
        if (e->merged.isNull()) {
            // Nothing left in common. The context ignores a path without
            // lines, so the clip becomes a rectangle outside the page.
            e->merged = Drawing::PathCommand::rectangle(-2.0f, -2.0f, 1.0f, 1.0f, 0.0f, 0.0f);
        }
    }
}

bool ClipStack::listsBox() const {
    // boxPaths and outlinePaths split the list by this same test, so it must stay the one paths()
    // uses.
    return current.hasBox && !current.box.contains(page);
}

Core::Vector<Core::SmartPtr<Drawing::Path>> ClipStack::boxPaths() {
    Core::Vector<Core::SmartPtr<Drawing::Path>> list;
    if (listsBox()) {
        list.add(paths()[0]);
    }
    return list;
}

Core::Vector<Core::SmartPtr<Drawing::Path>> ClipStack::outlinePaths() {
    // This may rebuild the list and compute intersections, so the call is not always cheap.
    const Core::Vector<Core::SmartPtr<Drawing::Path>>& all = paths();
    Core::Vector<Core::SmartPtr<Drawing::Path>> list;
    for (int i = listsBox() ? 1 : 0; i < all.size(); ++i) {
        list.add(all[i]);
    }
    return list;
}

const Core::Vector<Core::SmartPtr<Drawing::Path>>& ClipStack::paths() {
    if (builtVersion != current.version) {
        built.clear();
        if (listsBox()) {
            const Box& b = current.box;
            built.add(Drawing::PathCommand::rectangle(
                static_cast<float>(b.x0), static_cast<float>(b.y0), static_cast<float>(b.width()),
                static_cast<float>(b.height()), 0.0f, 0.0f));
        }
        const Entry* last = current.outlines.get();
        // At or below the limit no merging is started, but entries already merged for a deeper
        // level are still used below.
        if (last != nullptr && last->depth > kListedOutlines) {
            merge(last);
        }
        // Newest first back to the first outline or the newest intersection.
        std::vector<Core::SmartPtr<Drawing::Path>> listed;
        // A merged entry stands for all back to `below`, so the walk jumps there. With five
        // outlines of which only the third could not be merged, it lists the intersection of 5 and
        // 4, outline 3, then the intersection of 2 and 1.
        for (const Entry* e = last; e != nullptr;) {
            if (!e->merged.isNull()) {
                listed.push_back(e->merged);
                e = e->below;
            } else {
                listed.push_back(e->outline);
                e = e->parent.get();
            }
        }
        for (auto it = listed.rbegin(); it != listed.rend(); ++it) {
            built.add(*it);
        }
        builtVersion = current.version;
    }
    return built;
}

} // namespace PdfRender
