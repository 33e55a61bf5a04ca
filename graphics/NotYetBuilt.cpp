// Drawing operations whose builders are still to come: they refuse clearly
// instead of drawing something wrong.
#include "Core/Exception.h"
#include "graphics/GraphicsOutputContext.h"

namespace Drawing::GDIPLUS {

void GraphicsOutputContext::drawText(const Core::String&, int, float, float, float, bool) {
    Core::raise(Core::UnreacheableCodeException(), "GraphicsOutputContext", __LINE__);
}

} // namespace Drawing::GDIPLUS
