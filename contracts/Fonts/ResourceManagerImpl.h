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
// document bytes. Thread-safe. Programs of system fonts are shared by every
// manager of the process; registered programs belong to the manager that
// registered them (and to whoever still holds them).
class ORVANE_API ResourceManagerImpl : public ResourceManager {
public:
    ResourceManagerImpl();
    ResourceManagerImpl(const ResourceManagerImpl&) = delete;
    ResourceManagerImpl& operator=(const ResourceManagerImpl&) = delete;
    ~ResourceManagerImpl() override;

    // The program for font (family, style, weight). A family registered here
    // (same name but for ASCII/Latin-1 case) gives the registered program,
    // the newest one for a name registered twice. Otherwise the system's
    // fonts are matched: italic for FontStyleItalic, bold for FontWeightBold,
    // every other style and weight as regular; a family the system lacks
    // gives the closest font it has, at worst the generic sans-serif one, and
    // a missing italic or bold face gives the upright or regular face with
    // FontProgram::getSynthesis saying so. Null only when the system has no
    // scalable font at all. Throws Core::NullPointerException for a null font.
    // Virtual so that a renderer (or a test) can serve programs of its own.
    virtual Core::SmartPtr<FontProgram> getFont(Core::SmartPtr<Font> font);
    // Registers the font file bytes of a document under familyName (bytes
    // are copied; TrueType, OpenType, CFF or Type 1, face 0); later getFont
    // calls for that family get this program (isPdfFont true). Throws
    // Core::Exception (message number 0, a text naming the family) for bytes
    // that are no scalable font FreeType can read.
    Core::SmartPtr<FontProgram> registerFont(const Core::String& familyName,
                                             const Core::ByteArray& fontFile);

private:
    struct State;
    std::unique_ptr<State> state;
};

} // namespace Drawing
