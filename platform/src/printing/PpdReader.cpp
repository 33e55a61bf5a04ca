// The PPD part of a queue's model. CUPS 2.4 marks its PPD functions deprecated,
// but a PPD queue's input slot names, imageable areas and Duplex choices are
// only there, and they are the keywords that each page's %%IncludeFeature
// comments must name; this unit is the one place that uses them.

#include "printing/PrinterModel.h"

#include "platform/WinGdi.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unistd.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace Gdiplus::detail::printing {
namespace {

// Carries the function table because ppdClose is reached through it. The table must be set, and
// must outlive the open PPD.
struct PpdClose {
    const CupsLibrary* cups = nullptr;
    void operator()(ppd_file_t* ppd) const noexcept { cups->ppdClose(ppd); }
};

// Bin numbers of the input slots that have a standard PPD keyword; the other
// slots are numbered DMBIN_USER + their position.
struct StandardBin {
    const char* keyword;
    short bin;
};
// Some keywords share a bin number, such as Manual and ManualFeed; binFor gives the number to
// whichever the PPD lists first.
constexpr StandardBin kStandardBins[] = {
    {"Upper", DMBIN_UPPER},
    {"OnlyOne", DMBIN_ONLYONE},
    {"Lower", DMBIN_LOWER},
    {"Middle", DMBIN_MIDDLE},
    {"Manual", DMBIN_MANUAL},
    {"ManualFeed", DMBIN_MANUAL},
    {"Envelope", DMBIN_ENVELOPE},
    {"EnvManual", DMBIN_ENVMANUAL},
    {"Auto", DMBIN_AUTO},
    {"AutoSelect", DMBIN_AUTO},
    {"Tractor", DMBIN_TRACTOR},
    {"SmallFormat", DMBIN_SMALLFMT},
    {"LargeFormat", DMBIN_LARGEFMT},
    {"LargeCapacity", DMBIN_LARGECAPACITY},
    {"Cassette", DMBIN_CASSETTE},
};

// Keeps bin numbers distinct, so that a bin number leads back to one slot. If the choices are
// Upper, Manual and ManualFeed, the first two get their standard bins; DMBIN_MANUAL is then taken,
// and ManualFeed at index 2 becomes DMBIN_USER + 2.
short binFor(const std::string& keyword, std::size_t index, const std::vector<InputSlot>& taken) {
    for (const StandardBin& standard : kStandardBins) {
        if (keyword == standard.keyword) {
            const bool used = std::any_of(taken.begin(), taken.end(), [&](const InputSlot& s) {
                return s.bin == standard.bin;
            });
            if (!used) {
                return standard.bin;
            }
        }
    }
    return static_cast<short>(DMBIN_USER + index);
}

// "600dpi", "600x300dpi": the horizontal figure; 0 when unreadable.
int dpiOf(const char* choice) {
    char* end = nullptr;
    const long value = std::strtol(choice, &end, 10);
    // strtol stops at the first non-digit, so "600x300dpi" gives 600, while text without a leading
    // number leaves end at the start and gives 0. The upper limit also keeps the value within the
    // short members of DEVMODEW.
    return end != choice && value > 0 && value <= 9600 ? static_cast<int>(value) : 0;
}

// Falls back to the keyword when the PPD has no text for the choice. The result points into the
// PPD or at the argument, so it must be copied before the PPD is closed.
const char* choiceText(const CupsLibrary& cups, ppd_file_t* ppd, const char* option,
                       const char* choice) {
    if (ppd_choice_t* c = cups.ppdFindChoice(cups.ppdFindOption(ppd, option), choice)) {
        if (c->text[0] != '\0') {
            return c->text;
        }
    }
    return choice;
}

void readSizes(const CupsLibrary& cups, ppd_file_t* ppd, PrinterModel& model) {
    ppd_option_t* option = cups.ppdFindOption(ppd, "PageSize");
    const char* defaultName = option != nullptr ? option->defchoice : "";
    // The limit counts the sizes that were kept; skipped entries do not use it up.
    for (int i = 0; i < ppd->num_sizes && model.sizes.size() < 256; ++i) {
        const ppd_size_t& s = ppd->sizes[i];
        // Entries without a real area and the Custom placeholder cannot serve as a fixed paper.
        // Skipping them means that i and the index in model.sizes can differ.
        if (s.width <= 0.0f || s.length <= 0.0f || std::strcmp(s.name, "Custom") == 0) {
            continue;
        }
        PaperSize paper;
        paper.keyword = s.name;
        paper.text = choiceText(cups, ppd, "PageSize", s.name);
        paper.width = static_cast<double>(s.width);
        paper.length = static_cast<double>(s.length);
        paper.left = static_cast<double>(s.left);
        paper.bottom = static_cast<double>(s.bottom);
        paper.right = static_cast<double>(s.right);
        paper.top = static_cast<double>(s.top);
        if (paper.keyword == defaultName) {
            // Taken before the push, the current count is the index this paper is about to get. If
            // the default entry is skipped, defaultSize keeps its earlier value.
            model.defaultSize = model.sizes.size();
        }
        model.sizes.push_back(paper);
    }
}

void readSlots(const CupsLibrary& cups, ppd_file_t* ppd, PrinterModel& model) {
    ppd_option_t* option = cups.ppdFindOption(ppd, "InputSlot");
    if (option == nullptr) {
        return;
    }
    for (int i = 0; i < option->num_choices && model.slots.size() < kMaxBins; ++i) {
        const ppd_choice_t& c = option->choices[i];
        InputSlot slot;
        slot.keyword = c.choice;
        slot.text = c.text[0] != '\0' ? c.text : c.choice;
        // The index is the choice's position in the PPD, and the slots read so far show which bins
        // are taken, so this must run before the slot is added.
        slot.bin = binFor(slot.keyword, static_cast<std::size_t>(i), model.slots);
        if (slot.keyword == option->defchoice) {
            model.defaultSlot = model.slots.size();
        }
        model.slots.push_back(slot);
    }
}

void readDuplex(const CupsLibrary& cups, ppd_file_t* ppd, PrinterModel& model) {
    ppd_option_t* option = cups.ppdFindOption(ppd, "Duplex");
    if (option == nullptr) {
        return;
    }
    const char* const choices[3] = {"None", "DuplexNoTumble", "DuplexTumble"};
    // The position in the list is the position in duplexKeywords: none, long edge, short edge. A
    // choice the PPD lacks leaves its entry untouched.
    for (int k = 0; k < 3; ++k) {
        if (cups.ppdFindChoice(option, choices[k]) != nullptr) {
            model.duplexKeywords[k] = choices[k];
        }
    }
    // Any other default, None included, leaves model.defaultDuplex as it was.
    if (std::strcmp(option->defchoice, "DuplexNoTumble") == 0) {
        model.defaultDuplex = Duplex::LongEdge;
    } else if (std::strcmp(option->defchoice, "DuplexTumble") == 0) {
        model.defaultDuplex = Duplex::ShortEdge;
    }
}

void readResolutions(const CupsLibrary& cups, ppd_file_t* ppd, PrinterModel& model) {
    // The DefaultResolution attribute is consulted only if there is no Resolution option.
    // Unreadable values are skipped and leave the model's default in place.
    if (ppd_option_t* option = cups.ppdFindOption(ppd, "Resolution")) {
        for (int i = 0; i < option->num_choices; ++i) {
            if (const int dpi = dpiOf(option->choices[i].choice); dpi > 0) {
                model.resolutions.push_back(dpi);
            }
        }
        if (const int dpi = dpiOf(option->defchoice); dpi > 0) {
            model.defaultResolution = dpi;
        }
    } else if (ppd_attr_t* attr = cups.ppdFindAttr(ppd, "DefaultResolution", nullptr)) {
        if (const int dpi = attr->value != nullptr ? dpiOf(attr->value) : 0; dpi > 0) {
            model.defaultResolution = dpi;
        }
    }
    // Guarantees that the default is among the offered resolutions. The list is therefore never
    // empty here, which resolutionFor relies on, and offersResolution accepts the default that
    // defaultDevMode hands out.
    if (std::find(model.resolutions.begin(), model.resolutions.end(), model.defaultResolution) ==
        model.resolutions.end()) {
        model.resolutions.push_back(model.defaultResolution);
    }
}

} // namespace

// Returns false before anything in the model has been changed, so the caller still has the model
// it passed in.
bool readPpd(const CupsConnection& http, const std::string& queue, PrinterModel& model) {
    const CupsLibrary& cups = http.cups();
    const char* file = cups.cupsGetPPD2(http.get(), queue.c_str());
    if (file == nullptr) {
        return false;
    }
    // The name lives in a per-thread buffer of libcups: copy it before the next call.
    const std::string path(file);
    const std::unique_ptr<ppd_file_t, PpdClose> ppd(cups.ppdOpenFile(path.c_str()),
                                                    PpdClose{&cups});
    // cupsGetPPD2 leaves a temporary file for its caller to delete. ppdOpenFile has already read
    // it into memory, and deleting it ahead of the null check covers a PPD that failed to parse
    // too.
    unlink(path.c_str());
    if (!ppd) {
        return false;
    }
    if (ppd->manufacturer != nullptr) {
        model.manufacturer = ppd->manufacturer;
    }
    // A name that the model already has is kept; the PPD nickname only fills a gap.
    if (model.makeAndModel.empty() && ppd->nickname != nullptr) {
        model.makeAndModel = ppd->nickname;
    }
    if (ppd_attr_t* id = cups.ppdFindAttr(ppd.get(), "1284DeviceID", nullptr);
        id != nullptr && id->value != nullptr) {
        model.deviceId = id->value;
    }
    readSizes(cups, ppd.get(), model);
    readSlots(cups, ppd.get(), model);
    readDuplex(cups, ppd.get(), model);
    readResolutions(cups, ppd.get(), model);
    return true;
}

} // namespace Gdiplus::detail::printing

#pragma GCC diagnostic pop
