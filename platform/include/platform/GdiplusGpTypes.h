#pragma once
// Opaque GDI+ object types handed out by the flat API. The brush and image
// families are declared with their SDK inheritance so that a GpSolidFill* passes
// where a GpBrush* is expected; their contents belong to the platform library.
// Never create, copy or delete these directly: use the flat Create/Delete calls.

#include "platform/GdiplusExport.h"

namespace Gdiplus {

class GpGraphics;
class GpPath;
class GpRegion;
class GpMatrix;
class GpPen;
class GpFontFamily;
class GpFont;
class GpFontCollection;
class GpStringFormat;

class GDIPLUS_API GpBrush {
public:
    GpBrush(const GpBrush&) = delete;
    GpBrush& operator=(const GpBrush&) = delete;

protected:
    GpBrush() = default;
    virtual ~GpBrush();
};

class GDIPLUS_API GpSolidFill : public GpBrush {
protected:
    GpSolidFill() = default;
    ~GpSolidFill() override;
};

class GDIPLUS_API GpTexture : public GpBrush {
protected:
    GpTexture() = default;
    ~GpTexture() override;
};

class GDIPLUS_API GpLineGradient : public GpBrush {
protected:
    GpLineGradient() = default;
    ~GpLineGradient() override;
};

class GDIPLUS_API GpPathGradient : public GpBrush {
protected:
    GpPathGradient() = default;
    ~GpPathGradient() override;
};

class GDIPLUS_API GpImage {
public:
    GpImage(const GpImage&) = delete;
    GpImage& operator=(const GpImage&) = delete;

protected:
    GpImage() = default;
    virtual ~GpImage();
};

class GDIPLUS_API GpBitmap : public GpImage {
protected:
    GpBitmap() = default;
    ~GpBitmap() override;
};

} // namespace Gdiplus
