/*
 * Turns a word from the command line into an anti-aliasing choice, and that choice into the
 * integer the drawing model takes.
 */
#include "AntiAliasing.h"

#include "Drawing/DrawingProperty.h"

namespace Tools {

std::optional<AntiAliasing> antiAliasingNamed(std::string_view name) {
    if (name == "default") {
        return AntiAliasing::Configuration;
    }
    if (name == "none") {
        return AntiAliasing::Off;
    }
    if (name == "smooth" || name == "good" || name == "best") {
        return AntiAliasing::On;
    }
    // Names are matched exactly, so "gray" and "Best" both end here.
    return std::nullopt;
}

std::int32_t drawingPropertyValue(AntiAliasing antiAliasing) {
    switch (antiAliasing) {
    case AntiAliasing::Configuration:
        return Drawing::DrawingProperty::AntiAliasingDefault;
    case AntiAliasing::Off:
        return Drawing::DrawingProperty::AntiAliasingOff;
    case AntiAliasing::On:
        return Drawing::DrawingProperty::AntiAliasingOn;
    }
    // Reached only with a value outside the three enumerators.
    return Drawing::DrawingProperty::AntiAliasingDefault;
}

} // namespace Tools
