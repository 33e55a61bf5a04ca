#pragma once

#include "Drawing/Brush.h"
#include "Drawing/Color.h"
#include "Drawing/Path.h"
#include "Drawing/Stroke.h"
#include "graphics/GraphicsOutputContext.h"
#include "platform/Gdiplus.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace GraphicsTests {

using Core::SmartPtr;
using Drawing::GDIPLUS::GraphicsOutputContext;

constexpr ARGB kWhite = 0xFFFFFFFF;
constexpr ARGB kRed = 0xFFFF0000;
constexpr ARGB kBlue = 0xFF0000FF;

// Exposes the cached GDI+ objects and the frame's protected halves, so that
// tests can check the cache rules directly.
class InspectableContext : public GraphicsOutputContext {
public:
    using GraphicsOutputContext::applyClipPath;
    using GraphicsOutputContext::applyTransformationMatrix;
    using GraphicsOutputContext::GraphicsOutputContext;
    const Core::AutoPtr<Gdiplus::Brush>& cachedBrush() const { return gBrush; }
    const Core::AutoPtr<Gdiplus::Pen>& cachedPen() const { return gStroke; }
    const Core::AutoPtr<Gdiplus::Font>& cachedFont() const { return gFont; }
    const Drawing::Matrix& currentTransform() const { return transform; }
};

SmartPtr<Drawing::Brush> solidFill(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                   float opacity = 1.0f);
SmartPtr<Drawing::Path> rectPath(float x, float y, float w, float h);

// A white bitmap with a context on it; the context paints aliased, so that
// every edge lands on whole pixels and tests can name them.
class SurfaceTest : public ::testing::Test {
protected:
    explicit SurfaceTest(int width = 64, int height = 48,
                         Gdiplus::PixelFormat format = Gdiplus::PixelFormat24bppRGB);
    ~SurfaceTest() override;

    ARGB pixel(int x, int y) const;
    // The pixels of the rows y0..y1 and columns x0..x1 that differ from colour.
    int countOtherThan(ARGB colour, int x0, int y0, int x1, int y1) const;
    // Writes the surface to the test output folder, for a look at it.
    void savePng(const std::string& name) const;

    int width;
    int height;
    std::unique_ptr<Gdiplus::Bitmap> bitmap;
    std::unique_ptr<Gdiplus::Graphics> graphics;
    SmartPtr<InspectableContext> context;
};

} // namespace GraphicsTests
