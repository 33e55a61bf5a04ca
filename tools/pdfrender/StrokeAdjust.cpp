#include "StrokeAdjust.h"

#include "PathConversion.h"

#include "GfxState.h"

#include <cmath>
#include <memory>

namespace PdfRender {

namespace {

bool axisAligned(const Affine& toDevice, double x1, double y1, double x2, double y2) {
    double dx1 = 0.0, dy1 = 0.0, dx2 = 0.0, dy2 = 0.0;
    toDevice.apply(x1, y1, dx1, dy1);
    toDevice.apply(x2, y2, dx2, dy2);
    return std::fabs(dx2 - dx1) < 0.5 || std::fabs(dy2 - dy1) < 0.5;
}

// Point i of the subpath on its pixel centre when a straight neighbour (the
// previous point or the next one) makes a horizontal or vertical line with it.
void align(const GfxSubpath& source, GfxSubpath& target, int i, const Affine& toDevice,
           const Affine& toUser) {
    const double x = source.getX(i);
    const double y = source.getY(i);
    bool aligned = false;
    if (i > 0 && !source.getCurve(i - 1)) {
        aligned = axisAligned(toDevice, x, y, source.getX(i - 1), source.getY(i - 1));
    }
    if (i + 1 < source.getNumPoints() && !source.getCurve(i + 1)) {
        aligned = aligned || axisAligned(toDevice, x, y, source.getX(i + 1), source.getY(i + 1));
    }
    if (!aligned) {
        return;
    }
    // The centre of the pixel the point lies in: on the replay's surfaces
    // pixel centres are whole device coordinates.
    double dx = 0.0, dy = 0.0;
    toDevice.apply(x, y, dx, dy);
    double ux = 0.0, uy = 0.0;
    toUser.apply(std::floor(dx + 0.5), std::floor(dy + 0.5), ux, uy);
    target.setX(i, ux);
    target.setY(i, uy);
}

} // namespace

bool isThinStroke(const Affine& userToDevice, double width) {
    // The width along both axes of device space, as Cairo measures a distance.
    const double wx = userToDevice.a * width + userToDevice.c * width;
    const double wy = userToDevice.b * width + userToDevice.d * width;
    return std::fabs(wx) <= 1.0 && std::fabs(wy) <= 1.0;
}

std::optional<AdjustedStroke> adjustThinStroke(const GfxPath* path, const Affine& userToDevice,
                                               double width, bool alignPoints) {
    if (path == nullptr || !userToDevice.isFinite() || !std::isfinite(width)) {
        return std::nullopt;
    }
    const std::optional<Affine> toUser = userToDevice.inverse();
    if (!toUser) {
        return std::nullopt;
    }
    if (!isThinStroke(userToDevice, width)) {
        return std::nullopt;
    }
    const double px = toUser->a + toUser->c; // one device pixel along both axes, in user units
    const double py = toUser->b + toUser->d;
    AdjustedStroke adjusted;
    adjusted.width = std::fmin(std::fabs(px), std::fabs(py));
    if (!(adjusted.width > 0.0) || !std::isfinite(adjusted.width)) {
        return std::nullopt;
    }
    const std::unique_ptr<GfxPath> copy(path->copy());
    for (int s = 0; alignPoints && s < path->getNumSubpaths(); ++s) {
        const GfxSubpath& source = *path->getSubpath(s);
        GfxSubpath& target = *copy->getSubpath(s);
        const int n = source.getNumPoints();
        if (n == 0) {
            continue;
        }
        // The points Poppler's path walk aligns: the start, the ends of
        // lines and the end points of curves (never their control points).
        align(source, target, 0, userToDevice, *toUser);
        int j = 1;
        while (j < n) {
            if (source.getCurve(j) && j + 2 < n) {
                align(source, target, j + 2, userToDevice, *toUser);
                j += 3;
            } else {
                align(source, target, j, userToDevice, *toUser);
                ++j;
            }
        }
    }
    adjusted.path = toModelPath(copy.get());
    if (adjusted.path.isNull()) {
        return std::nullopt;
    }
    return adjusted;
}

} // namespace PdfRender
