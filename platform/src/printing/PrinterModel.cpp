// A queue's model: identity from the destination, capabilities from the PPD
// (PpdReader.cpp) or, for a queue without one, from its IPP attributes.

#include "printing/PrinterModel.h"

#include "printing/CupsConnection.h"

#include "platform/WinBase.h"
#include "platform/WinGdi.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace Gdiplus::detail::printing {
namespace {

// Frees a single destination as an array of one. The CUPS functions are reached through a table,
// so the deleter has to carry it; unique_ptr does not call the deleter for a null pointer.
struct DestFree {
    const CupsLibrary* cups = nullptr;
    void operator()(cups_dest_t* dest) const noexcept { cups->cupsFreeDests(1, dest); }
};
struct DestInfoFree {
    const CupsLibrary* cups = nullptr;
    void operator()(cups_dinfo_t* info) const noexcept { cups->cupsFreeDestInfo(info); }
};

// IPP lengths are hundredths of a millimetre.
double pointsFromHundredthsMm(int value) {
    // A4 is 21000 wide, which gives 21000 * 72 / 2540 = 595.28 points.
    return value * 72.0 / 2540.0;
}

// Fills in paper sizes, duplex keywords and resolution as far as the queue reports them. Whatever
// is missing keeps its initial value, and loadPrinterModel then supplies a paper and a resolution.
void readIpp(const CupsConnection& connection, cups_dest_t* dest, PrinterModel& model) {
    const CupsLibrary& cups = connection.cups();
    http_t* http = connection.get();
    const std::unique_ptr<cups_dinfo_t, DestInfoFree> info(cups.cupsCopyDestInfo(http, dest),
                                                           DestInfoFree{&cups});
    if (!info) {
        return;
    }
    std::string defaultMedia;
    if (ipp_attribute_t* media = cups.cupsFindDestDefault(http, dest, info.get(), CUPS_MEDIA)) {
        if (const char* value = cups.ippGetString(media, 0, nullptr)) {
            defaultMedia = value;
        }
    }
    const int count = cups.cupsGetDestMediaCount(http, dest, info.get(), CUPS_MEDIA_FLAGS_DEFAULT);
    // The cap counts the sizes accepted, not the indexes tried, so entries that cannot be read do
    // not use it up.
    for (int i = 0; i < count && model.sizes.size() < 256; ++i) {
        cups_size_t size{};
        if (cups.cupsGetDestMediaByIndex(http, dest, info.get(), i, CUPS_MEDIA_FLAGS_DEFAULT,
                                         &size) == 0) {
            continue;
        }
        PaperSize paper;
        paper.keyword = size.media;
        paper.text = size.media;
        paper.width = pointsFromHundredthsMm(size.width);
        paper.length = pointsFromHundredthsMm(size.length);
        paper.left = pointsFromHundredthsMm(size.left);
        paper.bottom = pointsFromHundredthsMm(size.bottom);
        // CUPS gives margins as distances from each edge, while right and top are coordinates from
        // the lower left corner. A 500 margin on the right of A4 is 14.17 points, so right becomes
        // 595.28 - 14.17 = 581.10.
        paper.right = paper.width - pointsFromHundredthsMm(size.right);
        paper.top = paper.length - pointsFromHundredthsMm(size.top);
        // Compared before the push, so size() is the index this paper is about to get. Without a
        // match the default stays at the first size.
        if (paper.keyword == defaultMedia) {
            model.defaultSize = model.sizes.size();
        }
        model.sizes.push_back(paper);
    }
    // Both bindings are required because duplexes() asks for both keywords. The array is indexed
    // by the Duplex enum: portrait binding is the long edge, landscape the short edge.
    if (cups.cupsCheckDestSupported(http, dest, info.get(), CUPS_SIDES,
                                    CUPS_SIDES_TWO_SIDED_PORTRAIT) &&
        cups.cupsCheckDestSupported(http, dest, info.get(), CUPS_SIDES,
                                    CUPS_SIDES_TWO_SIDED_LANDSCAPE)) {
        model.duplexKeywords[0] = CUPS_SIDES_ONE_SIDED;
        model.duplexKeywords[1] = CUPS_SIDES_TWO_SIDED_PORTRAIT;
        model.duplexKeywords[2] = CUPS_SIDES_TWO_SIDED_LANDSCAPE;
    }
    if (ipp_attribute_t* resolution =
            cups.cupsFindDestDefault(http, dest, info.get(), "printer-resolution")) {
        int y = 0;
        ipp_res_t units = IPP_RES_PER_INCH;
        const int x = cups.ippGetResolution(resolution, 0, &y, &units);
        // A resolution in dots per centimetre is ignored and the default of 300 stays. Only the
        // horizontal value is kept, as the model holds one number per resolution.
        if (x > 0 && units == IPP_RES_PER_INCH) {
            model.defaultResolution = x;
            model.resolutions = {x};
        }
    }
}

// A4 without margins, for a queue that names no paper at all.
PaperSize fallbackPaper() {
    PaperSize a4;
    a4.keyword = "A4";
    a4.text = "A4";
    a4.width = a4.right = 595.0;
    a4.length = a4.top = 842.0;
    return a4;
}

} // namespace

// The first slot numbered DMBIN_AUTO wins; the result is empty when there is neither such a slot
// nor a default one.
std::optional<std::size_t> PrinterModel::formSlot() const {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].bin == DMBIN_AUTO) {
            return i;
        }
    }
    return defaultSlot;
}

std::optional<std::size_t> PrinterModel::slotForBin(short bin) const {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].bin == bin) {
            return i;
        }
    }
    return std::nullopt;
}

// Walks the pairs between semicolons and returns the value of the first matching key, unchanged.
// The key found is upper-cased before the comparison, so both arguments must be passed in
// capitals. In "MFG:Abc;MDL:X 1" a search for MDL skips the first pair, continues at position 8
// and returns "X 1".
std::string deviceIdField(const std::string& deviceId, const char* shortKey, const char* longKey) {
    std::size_t start = 0;
    while (start < deviceId.size()) {
        std::size_t end = deviceId.find(';', start);
        // The last pair may lack its semicolon; it then runs to the end of the string, and start
        // moves past the end and stops the loop.
        if (end == std::string::npos) {
            end = deviceId.size();
        }
        const std::string pair = deviceId.substr(start, end - start);
        const std::size_t colon = pair.find(':');
        if (colon != std::string::npos) {
            std::string key = pair.substr(0, colon);
            key.erase(0, key.find_first_not_of(' '));
            std::transform(key.begin(), key.end(), key.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
            if (key == shortKey || key == longKey) {
                return pair.substr(colon + 1);
            }
        }
        start = end + 1;
    }
    return {};
}

std::optional<PrinterModel> loadPrinterModel(const std::string& queue, DWORD& error) {
    if (queue.empty()) {
        error = ERROR_INVALID_PRINTER_NAME;
        return std::nullopt;
    }
    const CupsConnection http = connectToScheduler();
    if (!http) {
        error = ERROR_NOT_READY;
        return std::nullopt;
    }
    const CupsLibrary& cups = http.cups();
    // Declared after http, so the destination is freed before the connection whose CUPS functions
    // the deleter uses.
    const std::unique_ptr<cups_dest_t, DestFree> dest(
        cups.cupsGetNamedDest(http.get(), queue.c_str(), nullptr), DestFree{&cups});
    if (!dest) {
        // No destination together with a successful status means the lookup worked but found no
        // such queue, so that too is reported as an unknown name.
        const ipp_status_t status = cups.cupsLastError();
        error = status <= IPP_STATUS_OK_EVENTS_COMPLETE || status == IPP_STATUS_ERROR_NOT_FOUND
                    ? ERROR_INVALID_PRINTER_NAME
                    : errorForIppStatus(status);
        return std::nullopt;
    }
    PrinterModel model;
    model.queue = queue;
    if (const char* make =
            cups.cupsGetOption("printer-make-and-model", dest->num_options, dest->options)) {
        model.makeAndModel = make;
    }
    model.fromPpd = readPpd(http, queue, model);
    if (!model.fromPpd) {
        readIpp(http, dest.get(), model);
    }
    // Checked for both sources, because pageFeatures indexes sizes without testing for an empty
    // list.
    if (model.sizes.empty()) {
        model.sizes.push_back(fallbackPaper());
        model.defaultSize = 0;
    }
    if (model.resolutions.empty()) {
        model.resolutions = {model.defaultResolution};
    }
    // The manufacturer in the device id takes precedence over one set earlier. readIpp sets no
    // device id, so this has no effect on a queue without a PPD.
    if (const std::string mfg = deviceIdField(model.deviceId, "MFG", "MANUFACTURER");
        !mfg.empty()) {
        model.manufacturer = mfg;
    }
    return model;
}

} // namespace Gdiplus::detail::printing
