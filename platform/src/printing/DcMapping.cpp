#include "printing/DcMapping.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace Gdiplus::detail::printing {
namespace {

// Logical units per inch of the fixed metric and English modes; y grows upwards.
double unitsPerInch(int mode) {
    switch (mode) {
    case MM_LOMETRIC:
        return 254.0;
    case MM_HIMETRIC:
        return 2540.0;
    case MM_LOENGLISH:
        return 100.0;
    case MM_HIENGLISH:
        return 1000.0;
    case MM_TWIPS:
        return 1440.0;
    default:
        return 0.0;
    }
}

bool scalable(int mode) {
    return mode == MM_ISOTROPIC || mode == MM_ANISOTROPIC;
}

// Wide enough for the product of two extents and a resolution.
using Wide = __int128;

// magnitude / c rounded, with the sign of `sign`; c > 0.
LONG scaledLike(LONG sign, Wide magnitude, Wide c) {
    const Wide value = (magnitude + c / 2) / c;
    const LONG clamped = static_cast<LONG>(value > INT32_MAX ? INT32_MAX : value);
    return sign < 0 ? -clamped : clamped;
}

} // namespace

void DcMapping::reset() {
    mode_ = MM_TEXT;
    window_ = {1, 1};
    viewport_ = {1, 1};
}

int DcMapping::setMode(int mode, int dpiX, int dpiY) {
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC) {
        return 0;
    }
    const int previous = mode_;
    mode_ = mode;
    if (mode == MM_ISOTROPIC) {
        makeIsotropic(dpiX, dpiY);
    }
    return previous;
}

bool DcMapping::setWindowExt(int x, int y, int dpiX, int dpiY) {
    if (!scalable(mode_)) {
        return true;
    }
    if (x == 0 || y == 0) {
        return false;
    }
    window_ = {x, y};
    if (mode_ == MM_ISOTROPIC) {
        makeIsotropic(dpiX, dpiY);
    }
    return true;
}

bool DcMapping::setViewportExt(int x, int y, int dpiX, int dpiY) {
    if (!scalable(mode_)) {
        return true;
    }
    if (x == 0 || y == 0) {
        return false;
    }
    viewport_ = {x, y};
    if (mode_ == MM_ISOTROPIC) {
        makeIsotropic(dpiX, dpiY);
    }
    return true;
}

void DcMapping::makeIsotropic(int dpiX, int dpiY) {
    // Physical size of a logical unit on each axis, in inches:
    // px = |vx| / (|wx| dpiX), py = |vy| / (|wy| dpiY). The window must fit in
    // the viewport, so the smaller size wins and the other axis' viewport
    // extent shrinks to it. Compared without division: py > px ⇔ lhs > rhs.
    const Wide wx = std::llabs(window_.cx), wy = std::llabs(window_.cy);
    const Wide vx = std::llabs(viewport_.cx), vy = std::llabs(viewport_.cy);
    const Wide lhs = wx * vy * dpiX;
    const Wide rhs = wy * vx * dpiY;
    if (lhs > rhs) {
        viewport_.cy = scaledLike(viewport_.cy, wy * vx * dpiY, wx * dpiX);
    } else if (rhs > lhs) {
        viewport_.cx = scaledLike(viewport_.cx, wx * vy * dpiX, wy * dpiY);
    }
}

Affine DcMapping::toDevice(int dpiX, int dpiY) const {
    if (mode_ == MM_TEXT) {
        return Affine();
    }
    if (const double upi = unitsPerInch(mode_); upi > 0.0) {
        return Affine::scaling(dpiX / upi, -dpiY / upi);
    }
    return Affine::scaling(static_cast<double>(viewport_.cx) / window_.cx,
                           static_cast<double>(viewport_.cy) / window_.cy);
}

} // namespace Gdiplus::detail::printing
