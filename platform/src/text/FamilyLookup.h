#pragma once
// Family lookup on the installed fonts through fontconfig. Only sfnt faces
// (TrueType and OpenType/CFF outlines) count, and a name matches only a family
// name that a font carries itself: fontconfig's aliases and substitutions
// (Arial → Liberation Sans, Helvetica → Nimbus Sans) never produce a match.

#include "FamilyData.h"

#include <memory>
#include <string_view>

namespace Gdiplus::detail {

// The family one of whose names equals name, ignoring case; nullptr when no
// installed sfnt face carries it. Safe to call from several threads.
std::shared_ptr<const FamilyData> findFamily(std::string_view utf8Name);

// The family fontconfig configures for a generic alias ("sans-serif", "serif",
// "monospace"): the first sfnt font of its preference list, reported under
// that font's own family name. nullptr when there is none.
std::shared_ptr<const FamilyData> findGenericFamily(const char* alias);

} // namespace Gdiplus::detail
