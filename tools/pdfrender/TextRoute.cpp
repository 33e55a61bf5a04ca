/*
 * Picks a font program's text route, testing FreeType support first, then origin and format.
 */
#include "TextRoute.h"

#include "Core/Application.h"

namespace PdfRender {

TextRoute textRouteOf(const Drawing::FontProgram& program) {
    if (!program.canRenderWithFreeType()) {
        return TextRoute::DriverString;
    }
    // The configuration is read only for TrueType system fonts; earlier tests short-circuit.
    if (program.isPdfFont() || program.getFontFormat() != Drawing::FontProgram::FormatTrueType ||
        Core::Application::getBoolConfigValue(u"DrawTTFWithFreetype", false)) {
        return TextRoute::FreeType;
    }
    return TextRoute::DriverString;
}

} // namespace PdfRender
