#include "Drawing/Path.h"

#include "Extent.h"
#include "ModelError.h"

namespace Drawing {

Path::Path() = default;
Path::~Path() = default;

int Path::getCommandCount() const {
    return commands.size();
}

const PathCommand& Path::getCommandAt(int index) const {
    if (index < 0 || index >= commands.size()) {
        detail::raiseModelError("Path command index out of range", __FILE_NAME__, __LINE__);
    }
    return commands[index];
}

// Walks the commands the way readers draw them: the current point starts at
// (0, 0), a move only sets it, a close leaves it where the last segment ended.
// Only lines and curves draw, so only they contribute points.
RectF Path::getBoundingBox() const {
    detail::Extent extent;
    PointF current;
    for (const PathCommand& command : commands) {
        switch (command.kind) {
        case PathCommand::MoveTo:
            current = PointF(command.x, command.y);
            break;
        case PathCommand::LineTo:
            extent.include(current.x, current.y);
            extent.include(command.x, command.y);
            current = PointF(command.x, command.y);
            break;
        case PathCommand::CurveTo: {
            const PointF end(command.x, command.y);
            extent.includeCubic(current, PointF(command.x1, command.y1),
                                PointF(command.x2, command.y2), end);
            current = end;
            break;
        }
        default:
            break; // close draws back to a point already included; other kinds draw nothing
        }
    }
    return extent.toRect();
}

Path& Path::moveTo(float x, float y) {
    PathCommand command;
    command.kind = PathCommand::MoveTo;
    command.x = x;
    command.y = y;
    return addCommand(command);
}

Path& Path::lineTo(float x, float y) {
    PathCommand command;
    command.kind = PathCommand::LineTo;
    command.x = x;
    command.y = y;
    return addCommand(command);
}

Path& Path::curveTo(float x1, float y1, float x2, float y2, float x, float y) {
    PathCommand command;
    command.kind = PathCommand::CurveTo;
    command.x1 = x1;
    command.y1 = y1;
    command.x2 = x2;
    command.y2 = y2;
    command.x = x;
    command.y = y;
    return addCommand(command);
}

Path& Path::close() {
    PathCommand command;
    command.kind = PathCommand::Close;
    return addCommand(command);
}

Path& Path::addCommand(const PathCommand& command) {
    commands.add(command);
    return *this;
}

Path& Path::reserve(int count) {
    if (count > 0) {
        commands.reserve(count);
    }
    return *this;
}

} // namespace Drawing
