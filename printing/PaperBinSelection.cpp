/*
 * Turns the requested paper source into dmDefaultSource, trying an empty text first, then a
 * number, then a name. Only the name path asks the driver, for two parallel lists in which a name
 * and its bin number share an index. If either list cannot be read, devMode is left untouched; on
 * the other paths DM_DEFAULTSOURCE is set together with a value.
 */
#include "printing/PaperBinSelection.h"

#include "Core/Format.h"
#include "Core/Log.h"
#include "Core/Messages.h"
#include "Core/StringFormatStream.h"
#include "Core/VariantArray.h"
#include "Core/Vector.h"

#include <algorithm>
#include <cstddef>
#include <memory>

namespace Drawing::GDIPLUS::Printing {
namespace {

// The query buffers, as DeviceCapabilitiesW fills them: 24-character name
// slots in 4096 characters, and 4096 bin numbers.
constexpr int kNameBufferChars = 4096;
constexpr int kNumberBufferEntries = 4096;
// 4096 / 24 gives 170 whole slots, well within the number buffer, so one index is valid for both
// lists.
constexpr int kMaxNames = kNameBufferChars / CCHBINNAME;

void traceSourceSet(int bin) {
    if (Core::Log::isLoggingEnabled(Core::Log::Trace)) {
        Core::StringFormatStream text("Default source set '{0}'.");
        text << bin;
        Core::Log::trace(text.getString());
    }
}

// Applied to both sides of the comparison, so " Tray 2 " finds "tray 2".
Core::String normalised(Core::String name) {
    return name.toLower().trim();
}

} // namespace

void selectPaperBin(DEVMODEW& devMode, const Core::String& printerName,
                    const Core::String& paperSource) {
    if (paperSource.empty()) {
        devMode.dmFields |= DM_DEFAULTSOURCE;
        devMode.dmDefaultSource = DMBIN_FORMSOURCE;
        return;
    }
    int number = 0;
    // Text that parses as a number is never looked up as a name, and the number is not checked
    // against the printer's bins.
    if (Core::Format::parseInt(paperSource, number)) {
        devMode.dmFields |= DM_DEFAULTSOURCE;
        devMode.dmDefaultSource = static_cast<short>(number & 0xFFFF);
        traceSourceSet(number);
        return;
    }
    // make_unique zeroes the arrays, so a slot the driver does not fill reads as an empty name.
    const auto names = std::make_unique<WCHAR[]>(kNameBufferChars);
    const auto numbers = std::make_unique<WORD[]>(kNumberBufferEntries);
    const int count =
        DeviceCapabilitiesW(printerName.c_str(), nullptr, DC_BINNAMES, names.get(), nullptr);
    if (count == -1 ||
        DeviceCapabilitiesW(printerName.c_str(), nullptr, DC_BINS,
                            reinterpret_cast<LPWSTR>(numbers.get()), nullptr) == -1) {
        Core::Log::warning(Core::String::formatS(Core::Messages::PaperBinsQueryFailed));
        return;
    }
    // A driver reporting more than the buffers hold is read only as far as they go.
    const int bins = std::clamp(count, 0, kMaxNames);
    // A count of 200 is cut to 170; a count of 0 leaves the list empty, and the search ends at the
    // form's bin.
    Core::Vector<Core::String> list;
    for (int i = 0; i < bins; ++i) {
        const WCHAR* slot = names.get() + static_cast<std::ptrdiff_t>(i) * CCHBINNAME;
        Core::String name;
        // A name that fills all 24 characters has no terminating zero, so the loop is bounded by
        // the slot and skips zeros.
        for (int k = 0; k < CCHBINNAME; ++k) {
            if (slot[k] != 0) {
                name += slot[k];
            }
        }
        list.add(name);
    }
    const Core::String wanted = normalised(paperSource);
    int match = -1;
    // Stops at the first hit: of two bins with the same name, the one listed earlier wins.
    for (int i = 0; i < bins && match < 0; ++i) {
        if (normalised(list[i]).compare(wanted) == 0) {
            match = i;
        }
    }
    if (Core::Log::isLoggingEnabled(Core::Log::Trace)) {
        Core::Log::trace("[The available input trays are: ");
        for (int i = 0; i < bins; ++i) {
            Core::StringFormatStream line("'{0}'->'{1}'");
            line << list[i] << static_cast<short>(numbers[static_cast<std::size_t>(i)]);
            Core::Log::trace(line.getString());
        }
        Core::Log::trace("]");
    }
    devMode.dmFields |= DM_DEFAULTSOURCE;
    if (match >= 0) {
        devMode.dmDefaultSource = static_cast<short>(numbers[static_cast<std::size_t>(match)]);
        traceSourceSet(devMode.dmDefaultSource);
    } else {
        devMode.dmDefaultSource = DMBIN_FORMSOURCE;
        Core::Log::warning(Core::String::formatS(Core::Messages::PaperBinNotFound,
                                                 Core::VariantArray().add(paperSource)));
    }
}

} // namespace Drawing::GDIPLUS::Printing
