#pragma once
// What the layer knows of an installed font family: its name as the fonts
// spell it and the sfnt faces that carry that name. Immutable once built and
// shared (std::shared_ptr) by every family handle and font made from it, so a
// family handle can be deleted while fonts still use the family.

#include <string>
#include <vector>

namespace Gdiplus::detail {

// One face of an installed font file. weight, slant and width are on
// fontconfig's scales (FC_WEIGHT_REGULAR 80, FC_WEIGHT_BOLD 200; FC_SLANT_ROMAN
// 0, ITALIC 100, OBLIQUE 110; FC_WIDTH_NORMAL 100).
struct FaceEntry {
    std::string file;
    int index = 0; // face index in the file, fontconfig's FC_INDEX
    int weight = 80;
    int slant = 0;
    int width = 100;
};

struct FamilyData {
    std::u16string name; // canonical spelling, as stored in the font
    std::vector<FaceEntry> faces;
};

} // namespace Gdiplus::detail
