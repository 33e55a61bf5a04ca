#pragma once

class Dict;
class XRef;

namespace PdfRender {

// Whether content drawn with these resources can paint with a blend mode
// other than Normal: an ExtGState that sets one, in the resources or in those
// of the forms, patterns and soft masks they reach. A quick look at the
// dictionaries, decided before a page is drawn (a blended object needs the
// pixels under it, so the page must be drawn where they can be read). Each
// object is looked at once, to a bounded depth.
bool resourcesUseBlendModes(XRef* xref, Dict* resources);

} // namespace PdfRender
