// State setters and their cache rules, copies and assignment, properties and
// the operations the context refuses.
#include "graphics/SurfaceFixture.h"

#include "Core/Exception.h"
#include "Drawing/OutputType.h"

namespace GraphicsTests {
namespace {

using ContextStateTest = SurfaceTest;

// Makes a new object on each call, so two strokes of the same width are equal in value but differ
// in address. The cache tests depend on that.
SmartPtr<Drawing::Stroke> redStroke(float width) {
    return SmartPtr<Drawing::Stroke>(
        new Drawing::Stroke(SmartPtr<Drawing::Color>(new Drawing::RGBColor(255, 0, 0)), width));
}

TEST_F(ContextStateTest, EqualFillKeepsTheCachedBrushAndADifferentOneDropsIt) {
    context->setFill(solidFill(10, 20, 30));
    // Setting a fill builds nothing yet; the GDI+ brush is made when a shape is drawn, so a draw
    // has to come before the cache is read.
    context->drawRectangle(0.0f, 0.0f, 4.0f, 4.0f, 0.0f, 0.0f);
    // Kept as a bare address for comparison: the same address later means the brush was not
    // rebuilt.
    const Gdiplus::Brush* built = context->cachedBrush().get();
    ASSERT_NE(built, nullptr);

    context->setFill(solidFill(10, 20, 30)); // a new object of equal value
    EXPECT_EQ(context->cachedBrush().get(), built);

    struct Case {
        const char* what;
        SmartPtr<Drawing::Brush> fill;
    };
    // Colour, opacity and presence are varied one at a time against the same base fill, so a
    // failure points to the one that the comparison missed.
    const Case cases[] = {
        {"other colour", solidFill(10, 20, 31)},
        {"other opacity", solidFill(10, 20, 30, 0.5f)},
        {"null fill", SmartPtr<Drawing::Brush>()},
    };
    for (const Case& c : cases) {
        // The previous case left the cache empty, so the base fill is set and drawn again.
        // Otherwise the check for an empty cache would pass without setFill having dropped
        // anything.
        context->setFill(solidFill(10, 20, 30));
        context->drawRectangle(0.0f, 0.0f, 4.0f, 4.0f, 0.0f, 0.0f);
        ASSERT_TRUE(context->cachedBrush().isUsable()) << c.what;
        context->setFill(c.fill);
        EXPECT_TRUE(context->cachedBrush().isEmpty()) << c.what;
    }
}

TEST_F(ContextStateTest, EqualStrokeKeepsTheCachedPenAndADifferentOneDropsIt) {
    context->setStroke(redStroke(2.0f));
    // The pen follows the brush's pattern: it is built by the first line drawn, not by setStroke.
    context->drawLine(0.0f, 0.0f, 10.0f, 10.0f);
    const Gdiplus::Pen* built = context->cachedPen().get();
    ASSERT_NE(built, nullptr);
    context->setStroke(redStroke(2.0f));
    EXPECT_EQ(context->cachedPen().get(), built);

    // Each variant starts from the base stroke of width 2 and changes one attribute. A stroke
    // comparison that left that attribute out would keep a stale pen and draw later lines in the
    // old style.
    SmartPtr<Drawing::Stroke> dashed = redStroke(2.0f);
    dashed->setDashArray(Core::Vector<float>{4.0f, 2.0f});
    SmartPtr<Drawing::Stroke> shifted = redStroke(2.0f);
    shifted->setDashOffset(1.0f);
    SmartPtr<Drawing::Stroke> rounded = redStroke(2.0f);
    rounded->setDashCap(Drawing::LineCapRound);
    struct Case {
        const char* what;
        SmartPtr<Drawing::Stroke> stroke;
    };
    const Case cases[] = {
        {"other width", redStroke(3.0f)},
        {"dashed", dashed},
        {"other dash offset", shifted},
        {"other cap", rounded},
        {"null stroke", SmartPtr<Drawing::Stroke>()},
    };
    for (const Case& c : cases) {
        // Back to the base stroke and a fresh pen, so that the drop seen below is caused by this
        // case's stroke.
        context->setStroke(redStroke(2.0f));
        context->drawLine(0.0f, 0.0f, 10.0f, 10.0f);
        ASSERT_TRUE(context->cachedPen().isUsable()) << c.what;
        context->setStroke(c.stroke);
        EXPECT_TRUE(context->cachedPen().isEmpty()) << c.what;
    }
}

TEST_F(ContextStateTest, FontsCompareByIdentity) {
    SmartPtr<Drawing::Font> font(new Drawing::Font(u"Arial", 12.0f));
    context->setFont(font);
    context->setFont(font); // the same object: nothing changes
    // Same name and size but another object. Unlike fills and strokes, fonts are not compared by
    // value, so this counts as a change and leaves no cached font.
    context->setFont(SmartPtr<Drawing::Font>(new Drawing::Font(u"Arial", 12.0f)));
    EXPECT_TRUE(context->cachedFont().isEmpty());
}

TEST_F(ContextStateTest, NullFillAndNullStrokeLeaveShapesUnpaintedWithoutTouchingTheSurface) {
    context->setFill(SmartPtr<Drawing::Brush>());
    context->setStroke(SmartPtr<Drawing::Stroke>());
    graphics->SetClip(Gdiplus::RectF(0.0f, 0.0f, 3.0f, 3.0f), Gdiplus::CombineModeReplace);
    context->drawRectangle(0.0f, 0.0f, 30.0f, 30.0f, 0.0f, 0.0f);
    context->drawEllipse(20.0f, 20.0f, 10.0f, 10.0f);
    context->drawLine(0.0f, 0.0f, 30.0f, 30.0f);
    context->drawPath(rectPath(0.0f, 0.0f, 30.0f, 30.0f));
    // The corner coordinates are inclusive, so this counts over the whole surface.
    EXPECT_EQ(countOtherThan(kWhite, 0, 0, width - 1, height - 1), 0);
}

// A brush of a type for which the context builds no GDI+ brush. Its equals accepts any other
// brush, which is enough here because the test sets it once.
class ImageFillBrush : public Drawing::Brush {
public:
    ImageFillBrush() : Brush(1.0f) {}
    int getBrushType() const override { return Image; }

protected:
    bool equals(const Brush&) const override { return true; }
};

TEST_F(ContextStateTest, BrushTypesWithoutGdiBrushFillNothing) {
    context->setFill(SmartPtr<Drawing::Brush>(new ImageFillBrush()));
    context->drawRectangle(0.0f, 0.0f, 30.0f, 30.0f, 0.0f, 0.0f);
    // The second way to end up without a GDI+ brush: the type is supported, but the solid brush
    // has no colour. Drawing must skip the fill rather than use the null colour.
    SmartPtr<Drawing::Brush> noColour(new Drawing::SolidColorBrush(SmartPtr<Drawing::Color>()));
    context->setFill(noColour);
    context->drawRectangle(0.0f, 0.0f, 30.0f, 30.0f, 0.0f, 0.0f);
    EXPECT_EQ(countOtherThan(kWhite, 0, 0, width - 1, height - 1), 0);
}

TEST_F(ContextStateTest, GraphicsConstructorSetsAntiAliasingAndClearTypeOnTheSurface) {
    Gdiplus::Bitmap other(8, 8, Gdiplus::PixelFormat24bppRGB);
    Gdiplus::Graphics surface(&other);
    { SmartPtr<GraphicsOutputContext> made(new GraphicsOutputContext(surface, nullptr)); }
    // The context has already been destroyed here, so its modes outlast it on the caller's
    // surface.
    EXPECT_EQ(surface.GetSmoothingMode(), Gdiplus::SmoothingModeAntiAlias);
    EXPECT_EQ(surface.GetTextRenderingHint(), Gdiplus::TextRenderingHintClearTypeGridFit);
}

TEST_F(ContextStateTest, AntiAliasingPropertySetsTheModesOfItsTable) {
    struct Case {
        int value;
        Gdiplus::SmoothingMode smoothing;
        Gdiplus::TextRenderingHint hint;
    };
    // The two modes do not move together: value 1 turns shape smoothing off but still asks for
    // ClearType text, while value 2 smooths both.
    const Case cases[] = {
        {0, Gdiplus::SmoothingModeDefault, Gdiplus::TextRenderingHintSystemDefault},
        {1, Gdiplus::SmoothingModeNone, Gdiplus::TextRenderingHintClearTypeGridFit},
        {2, Gdiplus::SmoothingModeAntiAlias, Gdiplus::TextRenderingHintAntiAlias},
    };
    for (const Case& c : cases) {
        context->setProperty(Drawing::DrawingProperty{1, c.value});
        EXPECT_EQ(graphics->GetSmoothingMode(), c.smoothing) << c.value;
        EXPECT_EQ(graphics->GetTextRenderingHint(), c.hint) << c.value;
    }
}

TEST_F(ContextStateTest, OtherPropertyKindsAreIgnoredAndUnknownValuesThrow) {
    // Starts from smoothing None so that a wrong reaction shows: if kind 2 were treated like kind
    // 1, its value 2 would switch the surface to AntiAlias.
    context->setProperty(Drawing::DrawingProperty{1, 1});
    context->setProperty(Drawing::DrawingProperty{2, 2});
    EXPECT_EQ(graphics->GetSmoothingMode(), Gdiplus::SmoothingModeNone);
    try {
        context->setProperty(Drawing::DrawingProperty{1, 3});
        // FAIL returns from the test instead of throwing, so the handler below cannot swallow it.
        FAIL() << "value 3 was accepted";
    } catch (const Core::UnreacheableCodeException& e) {
        EXPECT_EQ(e.getSourceUnit(), Core::String("GraphicsOutputContext"));
        EXPECT_GT(e.getLine(), 0);
    }
    // The unknown value is refused before any mode is changed, so the surface still has the
    // setting from the first call.
    EXPECT_EQ(graphics->GetSmoothingMode(), Gdiplus::SmoothingModeNone);
}

TEST_F(ContextStateTest, UnsupportedOperationsThrow) {
    // Null objects are enough for these calls, because the refusal does not depend on the
    // arguments.
    EXPECT_THROW(context->draw3DObject(SmartPtr<Drawing::Object3D>(), 0, 0, 1, 1),
                 Core::UnreacheableCodeException);
    EXPECT_THROW(context->drawMediaObject(SmartPtr<Drawing::MediaObject>(), 0, 0, 1, 1),
                 Core::UnreacheableCodeException);
    EXPECT_THROW(context->isFragmentOf(SmartPtr<Drawing::IOutputContext>()),
                 Core::UnreacheableCodeException);
    EXPECT_THROW(context->getHashKey(), Core::UnreacheableCodeException);
}

TEST_F(ContextStateTest, TypeResourceManagerAndMetadata) {
    EXPECT_EQ(context->getType(), Drawing::OutputTypeGraphics);
    // Pins the number as well as the name, so renumbering the enumeration fails here.
    EXPECT_EQ(context->getType(), 4);
    EXPECT_FALSE(context->getResourceManager().isNull());
    // Metadata is accepted without an exception, unlike the unsupported operations above.
    context->addMetadata(SmartPtr<Drawing::Metadata>(new Drawing::Metadata()));
    SmartPtr<GraphicsOutputContext> plain(new GraphicsOutputContext());
    EXPECT_FALSE(plain->getResourceManager().isNull());
    // A default context has a resource manager of its own, whereas a copy shares its source's, as
    // the next test shows.
    EXPECT_NE(plain->getResourceManager().get(), context->getResourceManager().get());
}

TEST_F(ContextStateTest, CopySharesSurfaceAndCachesButKeepsItsOwnState) {
    context->setFill(solidFill(255, 0, 0));
    context->drawRectangle(0.0f, 0.0f, 4.0f, 4.0f, 0.0f, 0.0f);
    const Gdiplus::Brush* sourceBrush = context->cachedBrush().get();

    SmartPtr<InspectableContext> copy(new InspectableContext(*context));
    // The reference count belongs to the object and is not copied. A copied count would not match
    // the single pointer that holds the copy, and the object would be freed at the wrong time.
    EXPECT_EQ(copy->getRefCount(), 1);
    EXPECT_EQ(copy->cachedBrush().get(), sourceBrush);
    EXPECT_EQ(copy->getResourceManager().get(), context->getResourceManager().get());

    copy->setFill(solidFill(0, 0, 255));
    // The new fill makes the copy let go of the shared brush; the source still holds it.
    EXPECT_EQ(context->cachedBrush().get(), sourceBrush);
    copy->setTransform(Drawing::Matrix(1.0f, 0.0f, 0.0f, 1.0f, 20.0f, 0.0f));
    // Both contexts draw the same rectangle. The copy's translation moves x from 0 to 20, so its
    // result covers x 20 to 24 and the source's x 0 to 4, and neither hides the other.
    copy->drawRectangle(0.0f, 10.0f, 4.0f, 4.0f, 0.0f, 0.0f);
    context->drawRectangle(0.0f, 10.0f, 4.0f, 4.0f, 0.0f, 0.0f);
    EXPECT_EQ(pixel(21, 11), kBlue); // same surface, the copy's matrix and fill
    EXPECT_EQ(pixel(1, 11), kRed);   // the source keeps its own
}

TEST_F(ContextStateTest, AssignmentTakesTheStateAndKeepsTheTargetsCount) {
    context->setFill(solidFill(255, 0, 0));
    context->setTransform(Drawing::Matrix(1.0f, 0.0f, 0.0f, 1.0f, 10.0f, 10.0f));
    SmartPtr<InspectableContext> target(new InspectableContext());
    // A second owner raises the count to 2. Assignment must leave it there, since both pointers
    // still refer to the target whatever the source's count is.
    SmartPtr<InspectableContext> extra = target;
    *target = *context;
    EXPECT_EQ(target->getRefCount(), 2);
    EXPECT_EQ(target->currentTransform(), context->currentTransform());
    // The target was made without a surface, so it can paint only through the one it took over.
    // The matrix came along too: the rectangle lands at (10, 10), which puts pixel (11, 11)
    // inside.
    target->drawRectangle(0.0f, 0.0f, 4.0f, 4.0f, 0.0f, 0.0f); // draws on the shared surface
    EXPECT_EQ(pixel(11, 11), kRed);
}

TEST_F(ContextStateTest, StartPageKeepsStateAndDoesNotClear) {
    context->setFill(solidFill(255, 0, 0));
    context->drawRectangle(0.0f, 0.0f, 4.0f, 4.0f, 0.0f, 0.0f);
    context->endPage();
    context->startPage(Drawing::SizeF(64.0f, 48.0f));
    // Painted before the page change and still there, so a new page does not erase the surface.
    EXPECT_EQ(pixel(1, 1), kRed);
    context->drawRectangle(10.0f, 0.0f, 4.0f, 4.0f, 0.0f, 0.0f); // the fill carried over
    EXPECT_EQ(pixel(11, 1), kRed);
}

TEST_F(ContextStateTest, DefaultContextHasNoSurfaceAndDrawsNothing) {
    // Without a surface, state can still be set, and drawing calls return quietly instead of
    // throwing. The property value used at the end is a valid one, as an unknown value throws on a
    // context with a surface.
    SmartPtr<GraphicsOutputContext> plain(new GraphicsOutputContext());
    plain->startPage(Drawing::SizeF(10.0f, 10.0f));
    plain->setFill(solidFill(255, 0, 0));
    plain->setStroke(redStroke(1.0f));
    EXPECT_NO_THROW(plain->drawRectangle(0.0f, 0.0f, 4.0f, 4.0f, 0.0f, 0.0f));
    EXPECT_NO_THROW(plain->drawLine(0.0f, 0.0f, 4.0f, 4.0f));
    EXPECT_NO_THROW(plain->drawPath(rectPath(0.0f, 0.0f, 4.0f, 4.0f)));
    EXPECT_NO_THROW(plain->setProperty(Drawing::DrawingProperty{1, 2}));
}

} // namespace
} // namespace GraphicsTests
