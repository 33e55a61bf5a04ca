#include "Fonts/ResourceManagerImpl.h"

#include "Core/Exception.h"
#include "FontFiles.h"
#include "FontRequest.h"
#include "SystemFonts.h"

#include <mutex>
#include <unordered_map>
#include <utility>

namespace Drawing {

// The programs registered from a document's bytes by family name in lower
// case, the newest for each name. A document registers a program per
// embedded font, and every text run asks for one. System fonts live in the
// process-wide detail::SystemFonts, not here.
struct ResourceManagerImpl::State {
    std::mutex mutex;
    std::unordered_map<Core::String, Core::SmartPtr<FontProgram>> registered;
};

ResourceManagerImpl::ResourceManagerImpl() : state(std::make_unique<State>()) {}

ResourceManagerImpl::~ResourceManagerImpl() = default;

Core::SmartPtr<FontProgram> ResourceManagerImpl::getFont(Core::SmartPtr<Font> font) {
    if (font.isNull()) {
        Core::raise(Core::NullPointerException(), __FILE_NAME__, __LINE__);
    }
    const Core::String& family = font->getFontFamily();
    {
        const std::lock_guard<std::mutex> lock(state->mutex);
        if (!state->registered.empty()) {
            if (const auto it = state->registered.find(family.toLower());
                it != state->registered.end()) {
                return it->second;
            }
        }
    }
    // Only italic and bold are told apart, as the output context's own font
    // builder does, so both text routes draw the same face.
    const detail::FontRequest request{family, font->getFontStyle() == Font::FontStyleItalic,
                                      font->getFontWeight() == Font::FontWeightBold};
    return detail::SystemFonts::instance().programFor(request);
}

Core::SmartPtr<FontProgram> ResourceManagerImpl::registerFont(const Core::String& familyName,
                                                              const Core::ByteArray& fontFile) {
    Core::SmartPtr<FontProgram> program = detail::openDocumentFont(familyName, fontFile);
    const std::lock_guard<std::mutex> lock(state->mutex);
    state->registered[familyName.toLower()] = program;
    return program;
}

} // namespace Drawing
