#pragma once

#include "PathConversion.h"

#include "Core/SmartPtr.h"
#include "Core/Vector.h"
#include "Drawing/Path.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace PdfRender {

// The PDF clip as the drawing model wants it: a flat list of paths in the
// coordinates of the context's surface (before the context's matrix), whose
// even-odd interiors are intersected. The stack follows the PDF graphics
// state: save keeps the current clip, restore brings the saved one back.
//
// Axis-aligned rectangles are kept apart and merged into one, and a rectangle
// that holds the whole page is dropped: most documents clip to rectangles,
// and every entry costs the context a region per drawing call.
//
// Outlines are entries of a persistent list shared between the levels: a
// save copies one pointer, however many clips are in force. Beyond a few
// outlines, their intersection is computed once per entry (with Clipper, in
// device pixels, curves flattened to a tenth of a pixel) and handed to the
// context as one outline, so that a document that clips again and again
// without restoring costs each drawing call one outline, not all of them.
class ClipStack {
public:
    // A new page (or tile) of the given size in surface units: no clip.
    // pixelsX, pixelsY: device pixels per surface unit, the grid of the
    // intersections.
    void reset(double width, double height, double pixelsX = 1.0, double pixelsY = 1.0);
    void save();
    void restore();

    // Intersects the clip with an outline in surface coordinates.
    void addPath(Core::SmartPtr<Drawing::Path> surfacePath);
    void addBox(const Box& surfaceBox);

    // True when the clip is known to leave nothing visible.
    bool isEmpty() const { return current.empty; }
    // The bounds of the rectangle part of the clip (the page when none).
    const Box& boxBounds() const { return current.box; }
    // The list to hand to setClip; changes only when version() changes.
    const Core::Vector<Core::SmartPtr<Drawing::Path>>& paths();
    // paths() without the rectangle part: the outlines alone (empty when the
    // clip is a rectangle), and the rectangle part alone as a list for
    // setClip. Content whose edge the outlines make is drawn through the
    // rectangle only, with the outlines' anti-aliased coverage in its alpha.
    Core::Vector<Core::SmartPtr<Drawing::Path>> outlinePaths();
    Core::Vector<Core::SmartPtr<Drawing::Path>> boxPaths();
    // Different for every distinct clip a page goes through.
    std::uint64_t version() const { return current.version; }

    // Counts for tests and statistics: outlines in force on this level, and
    // the intersections computed since reset.
    std::size_t outlineCount() const;
    std::int64_t intersectionsComputed() const { return intersections; }

    // Outlines handed to the context as they are, before they are merged.
    static constexpr std::size_t kListedOutlines = 4;
    // Largest outlines (in device vertices, both operands) that are merged.
    static constexpr std::size_t kMergedVertices = 20000;

private:
    struct Entry {
        Core::SmartPtr<Drawing::Path> outline;
        std::shared_ptr<const Entry> parent;
        std::size_t depth = 1; // outlines from the first to this one
        // The intersection of this outline with those before it down to (not
        // including) `below`, once computed: device polygons and the outline
        // in surface units. Null merged when too large to compute; the entry
        // after one of those starts a new intersection.
        mutable bool tried = false;
        mutable std::vector<Polygon> polygons;
        mutable Core::SmartPtr<Drawing::Path> merged;
        mutable const Entry* below = nullptr;
    };
    struct Level {
        std::shared_ptr<const Entry> outlines; // the last added, or null
        Box box;                               // the rectangle part (starts as the page)
        bool hasBox = false;                   // false while the box is still the whole page
        bool empty = false;
        std::uint64_t version = 0;
    };

    void changed() { current.version = ++nextVersion; }
    // True when paths() starts with the rectangle part.
    bool listsBox() const;
    // Computes entry->merged (and of the entries before it that need it).
    void merge(const Entry* entry);

    Level current;
    std::vector<Level> saved;
    Box page;
    double pixelsX = 1.0;
    double pixelsY = 1.0;
    std::uint64_t nextVersion = 0;
    std::uint64_t builtVersion = ~std::uint64_t{0};
    std::int64_t intersections = 0;
    Core::Vector<Core::SmartPtr<Drawing::Path>> built;
};

} // namespace PdfRender
