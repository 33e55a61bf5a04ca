#pragma once

#include "Core/Object.h"
#include "Core/Vector.h"
#include "Drawing/Geometry.h"
#include "Drawing/PathCommand.h"

namespace Drawing {

// An outline as a list of commands; the model keeps no fill rule of its own.
class ORVANE_API Path : public Core::Object {
public:
    Path();
    ~Path() override;

    int getCommandCount() const;
    // Throws Core::Exception for an index outside [0, count).
    const PathCommand& getCommandAt(int index) const;
    // Smallest rectangle holding every point drawn (curve extremes included,
    // control points not); an empty RectF for a path that draws nothing.
    RectF getBoundingBox() const;

    Path& moveTo(float x, float y);
    Path& lineTo(float x, float y);
    Path& curveTo(float x1, float y1, float x2, float y2, float x, float y);
    Path& close();
    // Any command, kind included, as it is (readers decide what they support).
    Path& addCommand(const PathCommand& command);
    // Room for count commands in all, so that a path whose size is known
    // holds no more than it needs (growing one command at a time leaves up
    // to as much room again unused).
    Path& reserve(int count);

private:
    Core::Vector<PathCommand> commands;
};

} // namespace Drawing
