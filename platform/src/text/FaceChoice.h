#pragma once
// Which face of a family draws a GDI+ font style, and what must be synthesised
// when the family has no such face: a missing bold is emboldened from the
// lighter face, a missing italic is slanted from the upright one. A family with
// at least one face can therefore draw every style.

#include "text/FamilyData.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace Gdiplus::detail {

struct FaceChoice {
    std::size_t face = 0; // index into FamilyData::faces
    bool embolden = false;
    bool slant = false;
};

// style: GDI+ FontStyle bits; only Bold (1) and Italic (2) choose the face.
// nullopt only when faces is empty.
std::optional<FaceChoice> chooseFace(const std::vector<FaceEntry>& faces, int style);

} // namespace Gdiplus::detail
