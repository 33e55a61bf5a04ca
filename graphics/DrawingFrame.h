#pragma once

#include "graphics/GraphicsOutputContext.h"
#include "platform/Gdiplus.h"

#include <optional>

namespace Drawing::GDIPLUS {

// The one place where a drawing call's surface state is saved, clipped,
// transformed and restored. The saved state is a member, so that it is
// restored even when applying the clip throws (an unsupported path command):
// the surface's own transform and clip never keep anything of a call.
//
// A context without a surface yet (made by the default constructor, before a
// derived context installs one) gives an inactive frame: the operation then
// draws nothing. That is the frame's single usability check.
class GraphicsOutputContext::DrawingFrame {
public:
    explicit DrawingFrame(GraphicsOutputContext& context) {
        if (!context.graphics.isUsable()) {
            return;
        }
        saved.emplace(*context.graphics);
        context.applyClipPath();
        context.applyTransformationMatrix();
    }
    DrawingFrame(const DrawingFrame&) = delete;
    DrawingFrame& operator=(const DrawingFrame&) = delete;

    explicit operator bool() const { return saved.has_value(); }
    // Only for an active frame.
    Gdiplus::Graphics& surface() const { return saved->graphics; }

private:
    struct SavedState {
        explicit SavedState(Gdiplus::Graphics& g) : graphics(g), state(g.Save()) {}
        SavedState(const SavedState&) = delete;
        SavedState& operator=(const SavedState&) = delete;
        ~SavedState() { graphics.Restore(state); }

        Gdiplus::Graphics& graphics;
        Gdiplus::GraphicsState state;
    };

    std::optional<SavedState> saved;
};

} // namespace Drawing::GDIPLUS
