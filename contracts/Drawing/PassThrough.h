#pragma once

#include "Core/Object.h"

namespace Drawing {

// Objects of the drawing model that output contexts receive and hand on but
// never look into.
class ORVANE_API ImageCache : public Core::Object {
public:
    ~ImageCache() override;
};

class ORVANE_API Metadata : public Core::Object {
public:
    ~Metadata() override;
};

class ORVANE_API Object3D : public Core::Object {
public:
    ~Object3D() override;
};

class ORVANE_API MediaObject : public Core::Object {
public:
    ~MediaObject() override;
};

} // namespace Drawing
