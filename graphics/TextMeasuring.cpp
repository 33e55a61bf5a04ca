// The font program of the current font, and text measured with it alone.
#include "Core/Exception.h"
#include "Fonts/ResourceManagerImpl.h"
#include "graphics/GraphicsOutputContext.h"

namespace Drawing::GDIPLUS {

// The resource manager's program for the current font; no resource manager,
// no font or no program for it raise NullPointerException. A system font's
// name may reach a face of its own through fontconfig's best match where the
// GDI+ font reaches another through the substitution table or an alias
// ("Times Roman": DejaVu Sans against Times New Roman); the program is then
// asked for the family GDI+ draws.
SmartPtr<Drawing::FontProgram> GraphicsOutputContext::fontProgram() {
    const SmartPtr<Drawing::ResourceManagerImpl> manager =
        resourceManager.dynamicCast<Drawing::ResourceManagerImpl>();
    SmartPtr<Drawing::FontProgram> program = manager->getFont(font);
    if (!program) {
        Core::raise(Core::NullPointerException(), "GraphicsOutputContext", __LINE__);
    }
    if (program->isPdfFont()) {
        return program;
    }
    const SmartPtr<Drawing::Font> drawn = drawnFont();
    if (!drawn || drawn->getFontFamily() == program->getFamilyName()) {
        return program;
    }
    SmartPtr<Drawing::FontProgram> drawnProgram = manager->getFont(drawn);
    return drawnProgram && !drawnProgram->isPdfFont() ? drawnProgram : program;
}

Drawing::SizeF GraphicsOutputContext::getTextDrawSize(Core::String text) {
    const SmartPtr<Drawing::FontProgram> program = fontProgram();
    return program->measureString(text, font->getFontSize());
}

} // namespace Drawing::GDIPLUS
