/*
 * Sets up the GDI+ session for the test program and supplies the drawing, fixture and text helpers
 * its printing tests share.
 */
#include "printing/PrintTestSupport.h"

#include "Drawing/Brush.h"
#include "Drawing/Color.h"
#include "Drawing/Path.h"
#include "support/GdiplusSession.h"

namespace PrintTests {
namespace {
// Initialised before main runs, so the session is registered in time for the first test;
// googletest owns and deletes the object.
const auto* const kSession = ::testing::AddGlobalTestEnvironment(new TestSupport::GdiplusSession);
} // namespace

void fillRect(Drawing::IOutputContext& context, float x, float y, float w, float h) {
    context.setFill(Core::SmartPtr<Drawing::Brush>(new Drawing::SolidColorBrush(
        Core::SmartPtr<Drawing::Color>(new Drawing::RGBColor(200, 0, 0)))));
    context.setStroke(nullptr);
    Core::SmartPtr<Drawing::Path> path(new Drawing::Path());
    path->moveTo(x, y).lineTo(x + w, y).lineTo(x + w, y + h).lineTo(x, y + h).close();
    context.drawPath(path);
}

// server may stay null, so derived fixtures check it before use.
void SpoolerTest::SetUp() {
    server = TestSupport::cupsTestServerForTest();
}

std::string utf8(const Core::String& text) {
    return text.toUtf8();
}

} // namespace PrintTests
