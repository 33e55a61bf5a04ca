#pragma once
// The object behind GpMatrix*.

#include "core/Affine.h"
#include "platform/GdiplusGpTypes.h"

namespace Gdiplus {

class GpMatrix {
public:
    detail::Affine m;
};

} // namespace Gdiplus
