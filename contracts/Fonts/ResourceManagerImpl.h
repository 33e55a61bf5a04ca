#pragma once

#include "Core/ByteArray.h"
#include "Core/SmartPtr.h"
#include "Drawing/Font.h"
#include "Drawing/ResourceManager.h"
#include "Fonts/FontProgram.h"

#include <memory>

namespace Drawing {

// The font library's resource manager: resolves drawing-model fonts to font
// programs on the system's fonts, and holds font programs registered from
// document bytes.
class ORVANE_API ResourceManagerImpl : public ResourceManager {
public:
    ResourceManagerImpl();
    ResourceManagerImpl(const ResourceManagerImpl&) = delete;
    ResourceManagerImpl& operator=(const ResourceManagerImpl&) = delete;
    ~ResourceManagerImpl() override;

    // The program for font (family, style, weight); null when no font on the
    // system can serve it. Throws Core::NullPointerException for a null font.
    Core::SmartPtr<FontProgram> getFont(Core::SmartPtr<Font> font);
    // Registers the font file bytes of a document under familyName; later
    // getFont calls for that family get this program (isPdfFont true).
    // Throws Core::Exception for bytes that are not a font.
    Core::SmartPtr<FontProgram> registerFont(const Core::String& familyName,
                                             const Core::ByteArray& fontFile);

private:
    struct State;
    std::unique_ptr<State> state;
};

} // namespace Drawing
