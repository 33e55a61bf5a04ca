#pragma once

class PDFDoc;

namespace PdfRender {

// The size of a page in units of which unitsPerInch make an inch, taken from
// its crop box or its media box, rotation applied; 0 x 0 for a page the
// document does not have.
void pageSizeUnits(PDFDoc& doc, int page, bool cropBox, double unitsPerInch, double& width,
                   double& height);

} // namespace PdfRender
