/*
 * Gives the destructor its defaulted body, with no cleanup beyond the members' own.
 */
#include "Drawing/ResourceManager.h"

namespace Drawing {

ResourceManager::~ResourceManager() = default;

} // namespace Drawing
