#pragma once

class Dict;
class Object;
class XRef;

namespace PdfRender {

// Whether content can paint with a blend mode other than Normal: it sets
// (with gs) an ExtGState of its resources that has one, or a form, pattern
// or soft mask of its resources does. Decided before a page is drawn (a
// blended object needs the pixels under it, so the page must be drawn where
// they can be read). Content is read only when its resources hold such a
// state (documents often share one dictionary of states between all pages,
// few of which blend). Each object is looked at once, to a bounded depth and
// a bounded number of content bytes, beyond which the answer is yes.
// contents: a content stream or an array of them.
bool contentUsesBlendModes(XRef* xref, const Object& contents, Dict* resources);

} // namespace PdfRender
