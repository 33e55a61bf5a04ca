#pragma once

#include "Core/Object.h"

namespace Drawing {

// Resources a context hands out to the renderer (fonts, above all). The font
// library provides the implementation, Drawing::ResourceManagerImpl.
class ORVANE_API ResourceManager : public Core::Object {
public:
    ~ResourceManager() override;
};

} // namespace Drawing
