#include "ClipStack.h"

#include "Drawing/PathCommand.h"

namespace PdfRender {

void ClipStack::reset(double width, double height) {
    page = Box{0.0, 0.0, width, height};
    saved.clear();
    current = Level{};
    current.box = page;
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
    current = std::move(saved.back());
    saved.pop_back();
}

void ClipStack::addPath(Core::SmartPtr<Drawing::Path> surfacePath) {
    if (current.empty) {
        return;
    }
    if (surfacePath.isNull() || surfacePath->getCommandCount() == 0) {
        // A path without an interior leaves nothing visible.
        current.empty = true;
        changed();
        return;
    }
    current.outlines.push_back(std::move(surfacePath));
    changed();
}

void ClipStack::addBox(const Box& surfaceBox) {
    if (current.empty) {
        return;
    }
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

const Core::Vector<Core::SmartPtr<Drawing::Path>>& ClipStack::paths() {
    if (builtVersion != current.version) {
        built.clear();
        if (current.hasBox && !current.box.contains(page)) {
            const Box& b = current.box;
            built.add(Drawing::PathCommand::rectangle(
                static_cast<float>(b.x0), static_cast<float>(b.y0), static_cast<float>(b.width()),
                static_cast<float>(b.height()), 0.0f, 0.0f));
        }
        for (const auto& outline : current.outlines) {
            built.add(outline);
        }
        builtVersion = current.version;
    }
    return built;
}

} // namespace PdfRender
