#pragma once

#include "PathConversion.h"

#include "Core/SmartPtr.h"
#include "Core/Vector.h"
#include "Drawing/Path.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace PdfRender {

// The PDF clip as the drawing model wants it: a flat list of paths in the
// coordinates of the context's surface (before the context's matrix), whose
// even-odd interiors are intersected. The stack follows the PDF graphics
// state: save copies the current list, restore brings the saved one back.
//
// Axis-aligned rectangles are kept apart and merged into one, and a rectangle
// that holds the whole page is dropped: most documents clip to rectangles,
// and every entry costs the context a region per drawing call.
class ClipStack {
public:
    // A new page (or tile) of the given size in surface units: no clip.
    void reset(double width, double height);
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
    // Different for every distinct clip a page goes through.
    std::uint64_t version() const { return current.version; }

private:
    struct Level {
        std::vector<Core::SmartPtr<Drawing::Path>> outlines; // non-rectangular clips
        Box box;             // the rectangle part (starts as the page)
        bool hasBox = false; // false while the box is still the whole page
        bool empty = false;
        std::uint64_t version = 0;
    };

    void changed() { current.version = ++nextVersion; }

    Level current;
    std::vector<Level> saved;
    Box page;
    std::uint64_t nextVersion = 0;
    std::uint64_t builtVersion = ~std::uint64_t{0};
    Core::Vector<Core::SmartPtr<Drawing::Path>> built;
};

} // namespace PdfRender
