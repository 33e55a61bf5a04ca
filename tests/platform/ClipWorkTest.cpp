// The form a clip is kept in, counted: outlines of very many points become a
// mask (Cairo would intersect them with every aliased fill drawn under them),
// and the mask selects the pixels the outlines do. Clip is compiled in
// directly (the library exports only the flat API).

#include "graphics/Clip.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace Gdiplus;
using detail::Affine;
using detail::Clip;
using detail::PathData;
using detail::RegionNode;

// n small triangles piled up and overlapping, as in a fuzzer's input that
// took minutes per fill under such a clip.
PathData triangles(int n, float step, float dx) {
    PathData p;
    p.fillMode = FillModeWinding;
    for (int i = 0; i < n; ++i) {
        const float x = dx + static_cast<float>(i % 97) * step;
        const float y = static_cast<float>(i % 89) * step;
        p.push(x, y, PathPointTypeStart);
        p.push(x + 20.0f, y + 3.0f, PathPointTypeLine);
        p.push(x + 5.0f, y + 20.0f, PathPointTypeLine | PathPointTypeCloseSubpath);
    }
    return p;
}

std::shared_ptr<const Clip> clipOf(const PathData& outline, int w, int h) {
    return Clip::fromRegion(*RegionNode::outline(outline), Affine(), 0.5, w, h);
}

// Pixels a clip lets through: a paint under it (the mask composited as
// drawing does) or its outlines installed.
std::vector<unsigned char> painted(const Clip& clip, int w, int h) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* cr = cairo_create(s);
    clip.install(cr);
    if (clip.kind() == Clip::Kind::Mask) {
        cairo_mask_surface(cr, clip.mask(), 0.0, 0.0);
    } else {
        cairo_paint(cr);
    }
    cairo_surface_flush(s);
    const unsigned char* d = cairo_image_surface_get_data(s);
    std::vector<unsigned char> bytes(d, d + cairo_image_surface_get_stride(s) * h);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return bytes;
}

TEST(ClipWorkTest, OutlinesOfVeryManyPointsAreKeptAsAMaskOfTheSamePixels) {
    const int w = 200, h = 160;
    const PathData a = triangles(1200, 0.96f, 0.0f); // 3600 points each
    const PathData b = triangles(1200, 0.96f, 30.0f);
    const PathData c = triangles(1200, 0.96f, 15.0f);
    std::shared_ptr<const Clip> clip = clipOf(a, w, h);
    EXPECT_EQ(clip->kind(), Clip::Kind::Shapes);
    clip = Clip::combine(clip, clipOf(b, w, h), CombineModeIntersect, w, h);
    ASSERT_EQ(clip->kind(), Clip::Kind::Mask); // 7200 points
    const std::shared_ptr<const Clip> three =
        Clip::combine(clip, clipOf(c, w, h), CombineModeIntersect, w, h);
    ASSERT_EQ(three->kind(), Clip::Kind::Mask);
    EXPECT_EQ(three->outlinePoints(), 0u);

    const std::vector<unsigned char> masked = painted(*three, w, h);
    // A pixel is inside when its centre is inside each outline: each one
    // filled alone, aliased, lets it through.
    std::vector<unsigned char> reference;
    for (const PathData* p : {&a, &b, &c}) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
        cairo_t* cr = cairo_create(s);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_translate(cr, 0.5, 0.5);
        p->appendTo(cr);
        cairo_fill(cr);
        cairo_surface_flush(s);
        const unsigned char* d = cairo_image_surface_get_data(s);
        const std::vector<unsigned char> one(d, d + cairo_image_surface_get_stride(s) * h);
        if (reference.empty()) {
            reference = one;
        } else {
            for (size_t i = 0; i < one.size(); ++i) {
                reference[i] = std::min(reference[i], one[i]);
            }
        }
        cairo_destroy(cr);
        cairo_surface_destroy(s);
    }
    EXPECT_EQ(masked, reference);
    EXPECT_EQ(
        masked[static_cast<size_t>(20 * cairo_format_stride_for_width(CAIRO_FORMAT_A8, w) + 50)],
        255);
    EXPECT_EQ(
        masked[static_cast<size_t>(150 * cairo_format_stride_for_width(CAIRO_FORMAT_A8, w) + 5)],
        0);
}

TEST(ClipWorkTest, VeryManySmallOutlinesStayOutlines) {
    // A mask costs a scan of the surface per outline: tens of thousands of
    // small ones are cheaper as outlines.
    const int w = 256, h = 256;
    PathData square;
    square.push(10.0f, 10.0f, PathPointTypeStart);
    square.push(100.0f, 10.0f, PathPointTypeLine);
    square.push(100.0f, 100.0f, PathPointTypeLine);
    square.push(10.0f, 100.0f, PathPointTypeLine | PathPointTypeCloseSubpath);
    std::shared_ptr<const Clip> clip = clipOf(square, w, h);
    for (int i = 0; i < 12; ++i) {
        clip = Clip::combine(clip, clip, CombineModeIntersect, w, h);
    }
    EXPECT_EQ(clip->kind(), Clip::Kind::Shapes);
    EXPECT_EQ(clip->outlinePoints(), 4u << 12);
}

} // namespace
