#pragma once

#include "Drawing/IOutputContext.h"

#include <functional>
#include <vector>

namespace Demo {

// One page of the demo document: its size in 1/96 inch and what it draws.
struct DemoPage {
    const char* title;
    float width;
    float height;
    std::function<void(Drawing::IOutputContext&)> draw;
};

// The built-in document: shapes under a matrix and a clip; outlines, a
// pattern, a fragment and an image; gradients. Pages differ in size.
const std::vector<DemoPage>& demoDocument();

// Draws every page of the document on context, from startDocument to endDocument.
void drawDocument(Drawing::IOutputContext& context);

} // namespace Demo
