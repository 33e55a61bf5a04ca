// The font program of the current font, and text measured with it alone.
#include "Core/Exception.h"
#include "Fonts/ResourceManagerImpl.h"
#include "graphics/GraphicsOutputContext.h"

namespace Drawing::GDIPLUS {

// The resource manager's program for the current font; no resource manager,
// no font or no program for it raise NullPointerException.
SmartPtr<Drawing::FontProgram> GraphicsOutputContext::fontProgram() {
    const SmartPtr<Drawing::ResourceManagerImpl> manager =
        resourceManager.dynamicCast<Drawing::ResourceManagerImpl>();
    SmartPtr<Drawing::FontProgram> program = manager->getFont(font);
    if (!program) {
        Core::raise(Core::NullPointerException(), "GraphicsOutputContext", __LINE__);
    }
    return program;
}

Drawing::SizeF GraphicsOutputContext::getTextDrawSize(Core::String text) {
    const SmartPtr<Drawing::FontProgram> program = fontProgram();
    return program->measureString(text, font->getFontSize());
}

} // namespace Drawing::GDIPLUS
