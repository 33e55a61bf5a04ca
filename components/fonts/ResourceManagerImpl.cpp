#include "Fonts/ResourceManagerImpl.h"

#include "Core/Exception.h"
#include "FontFiles.h"
#include "FontRequest.h"
#include "SystemFonts.h"

#include <mutex>
#include <utility>
#include <vector>

namespace Drawing {

// The programs registered from a document's bytes, newest last. System fonts
// live in the process-wide Detail::SystemFonts, not here.
struct ResourceManagerImpl::State {
    struct Registered {
        Core::String family;
        Core::SmartPtr<FontProgram> program;
    };

    std::mutex mutex;
    std::vector<Registered> registered;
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
        for (auto it = state->registered.rbegin(); it != state->registered.rend(); ++it) {
            if (it->family.compareNoCase(family) == 0) {
                return it->program;
            }
        }
    }
    // Only italic and bold are told apart, as the output context's own font
    // builder does, so both text routes draw the same face.
    const Detail::FontRequest request{family, font->getFontStyle() == Font::FontStyleItalic,
                                      font->getFontWeight() == Font::FontWeightBold};
    return Detail::SystemFonts::instance().programFor(request);
}

Core::SmartPtr<FontProgram> ResourceManagerImpl::registerFont(const Core::String& familyName,
                                                              const Core::ByteArray& fontFile) {
    Core::SmartPtr<FontProgram> program = Detail::openDocumentFont(familyName, fontFile);
    const std::lock_guard<std::mutex> lock(state->mutex);
    state->registered.push_back({familyName, program});
    return program;
}

} // namespace Drawing
