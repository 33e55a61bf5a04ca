// Drawing-model paths to GDI+ paths. Coordinates are copied unchanged: the
// context's matrix is applied to the surface by the drawing frame instead.
#include "Core/Exception.h"
#include "graphics/GraphicsOutputContext.h"
#include "platform/Gdiplus.h"

namespace Drawing::GDIPLUS {

void GraphicsOutputContext::transformPath(SmartPtr<Drawing::Path> path,
                                          std::list<AutoPtr<Gdiplus::GraphicsPath>>& paths) {
    if (!path) {
        return;
    }
    // The GDI+ path is made by the first line or curve, so that a path of
    // moves and closes only contributes nothing at all.
    Gdiplus::GraphicsPath* target = nullptr;
    auto ensureTarget = [&]() {
        if (target == nullptr) {
            target = new Gdiplus::GraphicsPath(Gdiplus::FillModeAlternate);
            paths.push_back(AutoPtr<Gdiplus::GraphicsPath>(target, Core::Ownership::Owned));
        }
    };
    Gdiplus::PointF current(0.0f, 0.0f);
    for (int i = 0; i < path->getCommandCount(); ++i) {
        const Drawing::PathCommand& command = path->getCommandAt(i);
        switch (command.kind) {
        case Drawing::PathCommand::MoveTo:
            if (target != nullptr) {
                target->StartFigure();
            }
            current = Gdiplus::PointF(command.x, command.y);
            break;
        case Drawing::PathCommand::Close:
            // The current point stays at the last point drawn, not at the
            // figure's start.
            if (target != nullptr) {
                target->CloseFigure();
            }
            break;
        case Drawing::PathCommand::LineTo:
            ensureTarget();
            target->AddLine(current.X, current.Y, command.x, command.y);
            current = Gdiplus::PointF(command.x, command.y);
            break;
        case Drawing::PathCommand::CurveTo:
            ensureTarget();
            target->AddBezier(current.X, current.Y, command.x1, command.y1, command.x2, command.y2,
                              command.x, command.y);
            current = Gdiplus::PointF(command.x, command.y);
            break;
        default:
            Core::raise(Core::UnreacheableCodeException(), "GraphicsOutputContext", __LINE__);
        }
    }
}

} // namespace Drawing::GDIPLUS
