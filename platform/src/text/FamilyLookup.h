#pragma once
// Family lookup on the installed fonts through fontconfig. Only sfnt faces
// (TrueType and OpenType/CFF outlines) count. A name matches a family name
// that a font carries itself, or one that the fontconfig configuration makes
// a metric-compatible alias of it (binding="same": Arial → Liberation Sans,
// Helvetica → Nimbus Sans). Ordinary substitutes and generic fallbacks (weak
// bindings: an unknown name → DejaVu Sans) never produce a match.

#include "text/FamilyData.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Gdiplus::detail {

// The family one of whose names equals name, ignoring case, or else the first
// metric-compatible alias of name that is installed; the family is reported
// under its own name. nullptr when neither exists. Safe to call from several
// threads.
std::shared_ptr<const FamilyData> findFamily(std::string_view utf8Name);

// The family fontconfig configures for a generic alias ("sans-serif", "serif",
// "monospace"): the first sfnt font of its preference list, reported under
// that font's own family name. nullptr when there is none.
std::shared_ptr<const FamilyData> findGenericFamily(const char* alias);

} // namespace Gdiplus::detail
