#pragma once

#include <string>

namespace PdfRender {

// The installed family to ask for a font that a document names but does not
// embed: the PDF standard fonts and the usual Windows core fonts by the names
// documents give them ("Times-Roman", "Helvetica-BoldOblique",
// "ABCDEF+TimesNewRomanPS-BoldMT", "Arial,Bold") become the families that
// the system serves under those names or their metric-compatible aliases
// ("Times", "Helvetica", "Courier", "Times New Roman", "Arial", "Courier
// New"). Other names come back as they are; their style stays the caller's
// business.
std::string standardFamilyFor(const std::string& pdfName);

} // namespace PdfRender
