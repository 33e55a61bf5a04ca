#include "FreeType/DrawDriverString.h"

#include "Core/Exception.h"

namespace FreeType {

// The FreeType text route is not available yet: callers that choose it get
// the exception for unsupported operations.
void drawDriverString(Core::SmartPtr<Drawing::IOutputContext> context, const char16_t* text,
                      int length, Core::SmartPtr<Drawing::FontProgram> program,
                      Core::SmartPtr<Drawing::Brush> fill, const Drawing::PointF* positions,
                      float fontSize, Drawing::ImageEncodingProperties properties,
                      TextDirection direction) {
    static_cast<void>(context);
    static_cast<void>(text);
    static_cast<void>(length);
    static_cast<void>(program);
    static_cast<void>(fill);
    static_cast<void>(positions);
    static_cast<void>(fontSize);
    static_cast<void>(properties);
    static_cast<void>(direction);
    Core::raise(Core::UnreacheableCodeException(), __FILE_NAME__, __LINE__);
}

} // namespace FreeType
