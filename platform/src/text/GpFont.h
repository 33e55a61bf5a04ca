#pragma once
// The objects behind GpFontFamily* and GpFont*.
//
// A family handle shares its FamilyData; every handle the flat API hands out
// (create, clone, GdipGetFamily) is a separate object the caller deletes,
// except the process-wide generic families, whose handles ignore deletion.
// A font keeps its own reference to the family data and its Cairo face, so
// deleting the family handle it was made from is harmless.

#include "platform/GdiplusEnums.h"
#include "platform/GdiplusGpTypes.h"
#include "platform/WinTypes.h"
#include "text/FaceChoice.h"
#include "text/FamilyData.h"
#include "text/FontFace.h"

#include <memory>
#include <utility>

namespace Gdiplus {

class GpFontFamily {
public:
    enum class Lifetime { CallerOwned, ProcessWide };

    GpFontFamily(std::shared_ptr<const detail::FamilyData> d, Lifetime l)
        : data(std::move(d)), lifetime(l) {}
    GpFontFamily(const GpFontFamily&) = delete;
    GpFontFamily& operator=(const GpFontFamily&) = delete;

    const std::shared_ptr<const detail::FamilyData> data; // never NULL
    const Lifetime lifetime;
};

class GpFont {
public:
    GpFont(const GpFont&) = delete;
    GpFont& operator=(const GpFont&) = delete;
    GpFont(std::shared_ptr<const detail::FamilyData> f, REAL size, INT s, Unit u,
           detail::FaceChoice choice, std::shared_ptr<detail::DrawnFace> drawn)
        : family(std::move(f)), emSize(size), style(s), unit(u), face(choice),
          drawn_(std::move(drawn)) {}

    std::unique_ptr<GpFont> clone() const {
        return std::make_unique<GpFont>(family, emSize, style, unit, face, drawn_);
    }
    cairo_font_face_t* cairoFace() const { return drawn_->cairoFace(); }
    detail::DrawnFace& drawnFace() const { return *drawn_; }

    const std::shared_ptr<const detail::FamilyData> family; // never NULL
    const REAL emSize;                                      // > 0, finite, in unit
    const INT style;                                        // FontStyle bits
    const Unit unit;                                        // never UnitDisplay
    const detail::FaceChoice face;                          // face of family drawing style

private:
    std::shared_ptr<detail::DrawnFace> drawn_; // never NULL
};

} // namespace Gdiplus
