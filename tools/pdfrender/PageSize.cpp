/*
 * Reads a page's box from Poppler in points and scales it to the caller's units: 612 points at 300
 * units per inch give 612 * 300 / 72 = 2550.
 */
#include "PageSize.h"

#include "PDFDoc.h"
#include "Page.h"

#include <utility>

namespace PdfRender {

void pageSizeUnits(PDFDoc& doc, int page, bool cropBox, double unitsPerInch, double& width,
                   double& height) {
    Page* p = doc.getPage(page);
    if (p == nullptr) {
        width = height = 0.0;
        return;
    }
    // PDF page boxes are in points.
    width = (cropBox ? p->getCropWidth() : p->getMediaWidth()) * unitsPerInch / 72.0;
    height = (cropBox ? p->getCropHeight() : p->getMediaHeight()) * unitsPerInch / 72.0;
    // A quarter turn exchanges the sides.
    if (p->getRotate() == 90 || p->getRotate() == 270) {
        std::swap(width, height);
    }
}

} // namespace PdfRender
