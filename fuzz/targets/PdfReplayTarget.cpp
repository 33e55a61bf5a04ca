// Fuzz target: PDF bytes through the PDF client's replay, as the tool runs
// them, into a small bitmap page encoded as PNG. Poppler reads and
// interprets the document; every page it paints reaches the library through
// the replay (paths and nonzero fills, clip stack, dashes, shadings, text,
// images, patterns). The first pages are rendered at a resolution that keeps
// the longer side of the page within a few hundred pixels, so that the
// fuzzer's time goes into the content, not into page-sized pixel work.
#include "support/PlatformSession.h"

#include "PageSize.h"
#include "PopplerSession.h"
#include "ReplayOutputDev.h"
#include "ReplayStats.h"

#include "Core/Exception.h"
#include "Core/IO/MemoryStream.h"
#include "Drawing/ImageEncodingProperties.h"
#include "raster/BitmapOutputContext.h"

#include "PDFDoc.h"
#include "Stream.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>

namespace {

// Poppler's units and the bitmap contexts' page units: 1/96 inch.
constexpr double kUnitsPerInch = 96.0;
constexpr int kMaxPages = 3;
constexpr double kLongerSidePixels = 256.0;
constexpr double kMaxDpi = 72.0;

void renderPage(PDFDoc& doc, int page) {
    double width = 0.0;
    double height = 0.0;
    PdfRender::pageSizeUnits(doc, page, false, kUnitsPerInch, width, height);
    const double longer = std::max(width, height);
    const double dpi =
        longer > 0.0 ? std::min(kMaxDpi, kLongerSidePixels * kUnitsPerInch / longer) : kMaxDpi;

    Drawing::ImageEncodingProperties properties;
    properties.resolutionX = static_cast<float>(dpi);
    properties.resolutionY = static_cast<float>(dpi);
    properties.smoothing = Drawing::DrawingProperty{Drawing::DrawingProperty::AntiAliasing,
                                                    Drawing::DrawingProperty::AntiAliasingOn};
    PdfRender::ReplaySettings settings;
    settings.unitsPerInch = kUnitsPerInch;
    settings.pixelsPerUnitX = dpi / kUnitsPerInch;
    settings.pixelsPerUnitY = dpi / kUnitsPerInch;
    settings.antialias = Drawing::DrawingProperty::AntiAliasingOn;
    settings.wholePixelPages = true;

    Core::SmartPtr<Core::IO::MemoryStream> stream(new Core::IO::MemoryStream());
    Core::SmartPtr<Drawing::IOutputContext> context(
        new Drawing::GDIPLUS::BitmapOutputContext(u"image/png", stream, properties, -1));
    PdfRender::ReplayStats stats;
    PdfRender::ReplayOutputDev device(&doc, context, settings, stats);
    context->startDocument();
    doc.displayPage(&device, page, kUnitsPerInch, kUnitsPerInch, 0, true, false, false);
    device.finishPage(width, height);
    context->endDocument();
    Fuzz::keepPage(stream->bytes());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::startPlatform();
    // Poppler's global parameters for the life of the process, as the tool
    // has them for one run.
    static PdfRender::PopplerSession session;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The document reads the bytes in place; it owns the stream, not them.
    auto doc = std::make_unique<PDFDoc>(new MemStream(reinterpret_cast<const char*>(data), 0,
                                                      static_cast<Goffset>(size), Object(objNull)));
    if (!doc->isOk()) {
        return 0;
    }
    const int pages = std::min(doc->getNumPages(), kMaxPages);
    for (int page = 1; page <= pages; ++page) {
        try {
            renderPage(*doc, page);
        } catch (const std::exception&) {
            // The tool reports a page that fails with an exception and goes
            // on with the next one.
        }
    }
    return 0;
}
