#pragma once

#include "Core/String.h"

#include <cstddef>
#include <functional>
#include <string>

namespace Drawing::detail {

// What the font library looks up on the system for a drawing-model font: the
// family as the font names it, and the two styles the library tells apart.
struct FontRequest {
    Core::String family;
    bool italic = false;
    bool bold = false;

    friend bool operator==(const FontRequest&, const FontRequest&) = default;
};

struct FontRequestHash {
    std::size_t operator()(const FontRequest& r) const noexcept {
        const std::size_t styles = (r.italic ? 1u : 0u) | (r.bold ? 2u : 0u);
        return std::hash<Core::String>()(r.family) * 4u + styles;
    }
};

// The system font file chosen for a request: face index within the file
// (fontconfig's, named instances of variable fonts included) and the styles
// that were asked for, which the face itself may lack.
struct FontMatch {
    std::string file;
    int index = 0;
    bool italic = false;
    bool bold = false;
};

} // namespace Drawing::detail
