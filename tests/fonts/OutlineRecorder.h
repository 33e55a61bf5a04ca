/*
 * Keeps a glyph's outline as a list of commands, so that a test can count the kinds sent or
 * measure the points afterwards. The sink's overrides append in call order, and count and box read
 * that list without changing it. Nothing here empties the list, so a second glyph sent to the same
 * recorder adds to the first.
 */
#pragma once

#include "Fonts/GlyphOutlineSink.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace FontsTests {

// A glyph outline as a font program sends it: every command with its points.
class OutlineRecorder final : public Drawing::GlyphOutlineSink {
public:
    enum class Kind { Move, Line, Cubic, Close };
    // x, y is the end point; the control points are zero unless the kind is Cubic.
    struct Command {
        Kind kind;
        double x1, y1, x2, y2, x, y;
    };

    void moveTo(double x, double y) override { commands.push_back({Kind::Move, 0, 0, 0, 0, x, y}); }
    void lineTo(double x, double y) override { commands.push_back({Kind::Line, 0, 0, 0, 0, x, y}); }
    void cubicTo(double x1, double y1, double x2, double y2, double x, double y) override {
        commands.push_back({Kind::Cubic, x1, y1, x2, y2, x, y});
    }
    void closeContour() override { commands.push_back({Kind::Close, 0, 0, 0, 0, 0, 0}); }

    int count(Kind kind) const {
        return static_cast<int>(std::count_if(commands.begin(), commands.end(),
                                              [&](const Command& c) { return c.kind == kind; }));
    }

    // Box of every point sent (control points included), y up.
    struct Box {
        double left = std::numeric_limits<double>::infinity();
        double bottom = std::numeric_limits<double>::infinity();
        double right = -std::numeric_limits<double>::infinity();
        double top = -std::numeric_limits<double>::infinity();
    };
    Box box() const {
        Box b;
        auto include = [&](double x, double y) {
            b.left = std::min(b.left, x);
            b.right = std::max(b.right, x);
            b.bottom = std::min(b.bottom, y);
            b.top = std::max(b.top, y);
        };
        for (const Command& c : commands) {
            if (c.kind == Kind::Cubic) {
                include(c.x1, c.y1);
                include(c.x2, c.y2);
            }
            // A Close carries zeros, not a point. Including it would stretch a box spanning 100 to
            // 500 back to 0.
            if (c.kind != Kind::Close) {
                include(c.x, c.y);
            }
        }
        return b;
    }

    std::vector<Command> commands;
};

} // namespace FontsTests
