// Drawing operations whose builders are still to come: they refuse clearly
// instead of drawing something wrong.
#include "Core/Exception.h"
#include "graphics/GraphicsOutputContext.h"

namespace Drawing::GDIPLUS {

namespace {
[[noreturn]] void notBuilt(int line) {
    Core::raise(Core::UnreacheableCodeException(), "GraphicsOutputContext", line);
}
} // namespace

void GraphicsOutputContext::drawText(const Core::String&, int, float, float, float, bool) {
    notBuilt(__LINE__);
}

void GraphicsOutputContext::drawImage(SmartPtr<Drawing::Image>, float, float, float, float, int) {
    notBuilt(__LINE__);
}

SmartPtr<Drawing::IOutputContext> GraphicsOutputContext::createPatternOutputContext(float, float) {
    notBuilt(__LINE__);
}

SmartPtr<Drawing::IOutputContext> GraphicsOutputContext::createDocumentFragment(float, float) {
    notBuilt(__LINE__);
}

void GraphicsOutputContext::drawDocumentFragment(SmartPtr<Drawing::IOutputContext>) {
    notBuilt(__LINE__);
}

} // namespace Drawing::GDIPLUS
