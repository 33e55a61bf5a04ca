// Face choice for a style.

#include "text/FaceChoice.h"

#include <cstdlib>
#include <tuple>

namespace Gdiplus::detail {
namespace {

// fontconfig's scales (see FamilyData.h).
constexpr int kWeightRegular = 80;
constexpr int kWeightDemiBold = 180; // GDI's FW_SEMIBOLD: the lightest weight that counts as bold
constexpr int kWeightBold = 200;
constexpr int kWidthNormal = 100;

bool isBold(const FaceEntry& f) {
    return f.weight >= kWeightDemiBold;
}
bool isItalic(const FaceEntry& f) {
    return f.slant != 0;
}

} // namespace

std::optional<FaceChoice> chooseFace(const std::vector<FaceEntry>& faces, int style) {
    if (faces.empty()) {
        return std::nullopt;
    }
    const bool wantBold = (style & 1) != 0;
    const bool wantItalic = (style & 2) != 0;
    const int targetWeight = wantBold ? kWeightBold : kWeightRegular;
    // Width first: a family that fontconfig also lists condensed or expanded
    // faces under keeps its normal width, and a missing style is synthesised
    // rather than taken from another width.
    auto cost = [&](const FaceEntry& f) {
        return std::make_tuple(std::abs(f.width - kWidthNormal), isItalic(f) != wantItalic,
                               isBold(f) != wantBold, std::abs(f.weight - targetWeight));
    };
    std::size_t best = 0;
    for (std::size_t i = 1; i < faces.size(); ++i) {
        if (cost(faces[i]) < cost(faces[best])) {
            best = i;
        }
    }
    FaceChoice choice;
    choice.face = best;
    choice.embolden = wantBold && !isBold(faces[best]);
    choice.slant = wantItalic && !isItalic(faces[best]);
    return choice;
}

} // namespace Gdiplus::detail
