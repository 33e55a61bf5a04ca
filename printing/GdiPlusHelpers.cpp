/*
 * Prepares a printer device context for a page and builds the GDI+ Graphics that paints on it.
 * Both SetPageSize functions edit a DEVMODEW in place, one through a plain pointer and one through
 * a global memory handle, and hand the result to ResetDCW as their last change.
 * InitializeDeviceContext then sets the mapping, createNewGraphics wraps the context and
 * SetupPageGraphics shifts its origin. The mapping belongs before the Graphics, whose pixel unit
 * is one point only on a context mapped that way.
 */
#include "printing/GdiPlusHelpers.h"

#include "Core/Exception.h"
#include "Core/Log.h"
#include "Core/Messages.h"
#include "Core/StringFormatStream.h"
#include "Core/VariantArray.h"
#include "platform/Gdiplus.h"
#include "printing/PaperBinSelection.h"

#include <cmath>
#include <memory>
#include <new>

namespace {

constexpr const char* kSourceUnit = "GdiPlusHelpers";
constexpr int kGraphicsNotCreatedLine = 12;
constexpr int kPageUnitNotSetLine = 21;

constexpr float kPointsPerInch = 72.0f;
constexpr float kPointsPerMillimetre = 72.0f / 25.4f;

// The reference papers in points, single precision, in the order they are tried.
struct ReferencePaper {
    Drawing::SizeF size;
    bool a4;
};
// A4 comes to about 595.28 x 841.89 points and Letter to 612 x 792. Each paper is listed upright
// and turned, because matches compares width with width and height with height.
const ReferencePaper kReferencePapers[] = {
    {{210.0f * kPointsPerMillimetre, 297.0f * kPointsPerMillimetre}, true},
    {{297.0f * kPointsPerMillimetre, 210.0f * kPointsPerMillimetre}, true},
    {{8.5f * kPointsPerInch, 11.0f * kPointsPerInch}, false},
    {{11.0f * kPointsPerInch, 8.5f * kPointsPerInch}, false},
};
// A relative difference, strict.
constexpr float kSizeTolerance = 0.005f;

// Each side may be off by just under 0.5 %: 595 x 842 passes as A4, its width being off by about
// 0.05 %. The A4 and Letter widths differ by almost 3 %, so no size fits both. A NaN side fails
// the comparisons and matches nothing.
bool matches(const Drawing::SizeF& size, const Drawing::SizeF& reference) {
    const float dw = std::fabs(1.0f - size.width / reference.width);
    const float dh = std::fabs(1.0f - size.height / reference.height);
    return dw < kSizeTolerance && dh < kSizeTolerance;
}

void setDuplex(DEVMODEW& dm, const Drawing::SizeF& size, bool duplex) {
    if (!duplex) {
        dm.dmDuplex = DMDUP_SIMPLEX;
    } else {
        // A square page counts as wide, as it does in setOrientation: 500 x 500 gives
        // DMDUP_HORIZONTAL and landscape.
        dm.dmDuplex = size.height > size.width ? DMDUP_VERTICAL : DMDUP_HORIZONTAL;
    }
}

void setPaper(DEVMODEW& dm, const Drawing::SizeF& size) {
    for (const ReferencePaper& reference : kReferencePapers) {
        if (matches(size, reference.size)) {
            dm.dmFields |= DM_PAPERSIZE;
            // A turned page gets the same paper constant as an upright one: 842 x 595 becomes
            // DMPAPER_A4, and setOrientation adds the landscape part.
            dm.dmPaperSize = reference.a4 ? DMPAPER_A4 : DMPAPER_LETTER;
            Core::Log::trace(reference.a4 ? "Setting A4 page size." : "Setting Letter page size.");
            return;
        }
    }
    // The printer keeps the paper selected before.
    if (Core::Log::isLoggingEnabled(Core::Log::Trace)) {
        Core::StringFormatStream text("Setting custom page size:{0}x{1}");
        text << size.width << size.height;
        Core::Log::trace(text.getString());
    }
}

// Only compares the two sides, so it serves both SetPageSize functions, whose sizes come in points
// and in millimetres.
void setOrientation(DEVMODEW& dm, const Drawing::SizeF& size) {
    dm.dmFields |= DM_ORIENTATION;
    if (size.height > size.width) {
        dm.dmOrientation = DMORIENT_PORTRAIT;
        Core::Log::trace("Setting portrait orientation.");
    } else {
        dm.dmOrientation = DMORIENT_LANDSCAPE;
        Core::Log::trace("Setting landscape orientation.");
    }
}

} // namespace

Gdiplus::Graphics* createNewGraphics(HDC hdc) {
    std::unique_ptr<Gdiplus::Graphics> graphics;
    try {
        graphics.reset(new Gdiplus::Graphics(hdc));
    } catch (const std::bad_alloc&) {
        Core::raise(Core::Exception(), kSourceUnit, kGraphicsNotCreatedLine);
    }
    // GDI+ constructors report failure through the status and not by an exception, so a context
    // they refuse shows up only here.
    if (graphics->GetLastStatus() != Gdiplus::Ok) {
        Core::raise(Core::Exception(), kSourceUnit, kGraphicsNotCreatedLine);
    }
    if (graphics->SetPageUnit(Gdiplus::UnitPixel) != Gdiplus::Ok) {
        // The half-made Graphics goes with the unique_ptr.
        Core::raise(Core::Exception(), kSourceUnit, kPageUnitNotSetLine);
    }
    return graphics.release();
}

namespace GdiHelpers {

void InitializeDeviceContext(HDC hdc) {
    const int dpi = GetDeviceCaps(hdc, LOGPIXELSX);
    SetMapMode(hdc, MM_ISOTROPIC);
    // In MM_ISOTROPIC the window extent must be set before the viewport extent, which is then
    // fitted to it. At 600 dpi 72 units cover 600 pixels. Both y extents are negative, so the
    // signs cancel and y grows downwards.
    SetWindowExtEx(hdc, 72, -72, nullptr);
    SetViewportExtEx(hdc, dpi, -dpi, nullptr);
}

} // namespace GdiHelpers

namespace PrintHelpers {

void SetPageSize(HDC hdc, DEVMODEW* devMode, Core::String printerName, const Drawing::SizeF& size,
                 bool duplex, Core::String paperSource, Core::String ignoredSetting, int copies) {
    if (devMode == nullptr) {
        return;
    }
    DEVMODEW& dm = *devMode;
    if (!ignoredSetting.empty()) {
        Core::Log::warning(Core::String::formatS(Core::Messages::PrinterSettingReported,
                                                 Core::VariantArray().add(ignoredSetting)));
    }
    setDuplex(dm, size, duplex);
    Drawing::GDIPLUS::Printing::selectPaperBin(dm, printerName, paperSource);
    if (copies != -1) {
        // dmCopies is a short and takes the low 16 bits only: 3 stays 3, while 70000 would arrive
        // as 4464.
        dm.dmCopies = static_cast<short>(copies & 0xFFFF);
    }
    setPaper(dm, size);
    setOrientation(dm, size);
    // Comes last, so that the device context sees all the fields written above.
    ResetDCW(hdc, devMode);
}

void SetPageSize(HDC hdc, void* devModeHandle, const Drawing::SizeF& size) {
    if (devModeHandle == nullptr) {
        return;
    }
    auto* dm = static_cast<DEVMODEW*>(GlobalLock(devModeHandle));
    if (dm == nullptr) {
        return;
    }
    const float width = size.width * 10.0f;
    const float height = size.height * 10.0f;
    const auto fits = [](float v) { return std::isfinite(v) && v >= 1.0f && v <= 32767.0f; };
    // Checked before anything is written, so a refused size leaves both the settings and hdc as
    // they were. The bounds are those of a positive short in tenths of a millimetre: 210 x 297
    // becomes 2100 x 2970, and 3276.7 is the longest side. Converting a float outside the range of
    // short would be undefined behaviour.
    if (!fits(width) || !fits(height)) {
        GlobalUnlock(devModeHandle);
        return;
    }
    dm->dmFields |= DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH;
    dm->dmPaperSize = DMPAPER_USER;
    dm->dmPaperWidth = static_cast<short>(width);
    dm->dmPaperLength = static_cast<short>(height);
    setOrientation(*dm, size);
    ResetDCW(hdc, dm);
    // The block stays locked until ResetDCW has read through dm; the early return above unlocks it
    // too.
    GlobalUnlock(devModeHandle);
}

void SetupPageGraphics(Gdiplus::Graphics* graphics) {
    if (graphics == nullptr) {
        return;
    }
    HDC dc = graphics->GetHDC();
    const auto offX = static_cast<float>(GetDeviceCaps(dc, PHYSICALOFFSETX));
    const auto offY = static_cast<float>(GetDeviceCaps(dc, PHYSICALOFFSETY));
    // GDI+ refuses other calls on a Graphics while its HDC is out, so the resolution is read only
    // after the release.
    graphics->ReleaseHDC(dc);
    const float dpiX = graphics->GetDpiX();
    const float dpiY = graphics->GetDpiY();
    // The offsets are in device pixels and are turned into points: 100 pixels at 600 dpi move the
    // origin by -12.
    graphics->TranslateTransform(-offX * 72.0f / dpiX, -offY * 72.0f / dpiY,
                                 Gdiplus::MatrixOrderPrepend);
}

} // namespace PrintHelpers
