/*
 * Gives four model types their defaulted destructors, defined out of line.
 */
#include "Drawing/PassThrough.h"

namespace Drawing {

ImageCache::~ImageCache() = default;
Metadata::~Metadata() = default;
Object3D::~Object3D() = default;
MediaObject::~MediaObject() = default;

} // namespace Drawing
