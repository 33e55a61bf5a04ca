#include "Fonts/ResourceManagerImpl.h"

#include "Core/Exception.h"
#include "FontLibraryError.h"

namespace Drawing {

// Nothing is resolved or registered yet: the fonts of the system are not
// read, so the state is empty. It exists so that the real library can grow
// its caches here without changing the class's layout.
struct ResourceManagerImpl::State {};

ResourceManagerImpl::ResourceManagerImpl() : state(std::make_unique<State>()) {}

ResourceManagerImpl::~ResourceManagerImpl() = default;

// No font on the system is offered yet, so every request is answered with
// null, which callers treat as "no font can serve it".
Core::SmartPtr<FontProgram> ResourceManagerImpl::getFont(Core::SmartPtr<Font> font) {
    if (font.isNull()) {
        Core::raise(Core::NullPointerException(), __FILE_NAME__, __LINE__);
    }
    return nullptr;
}

Core::SmartPtr<FontProgram> ResourceManagerImpl::registerFont(const Core::String& familyName,
                                                              const Core::ByteArray& fontFile) {
    static_cast<void>(familyName);
    static_cast<void>(fontFile);
    Core::raise(Detail::FontLibraryError(
                    "Registering document fonts is not supported by this font library yet"),
                __FILE_NAME__, __LINE__);
}

} // namespace Drawing
