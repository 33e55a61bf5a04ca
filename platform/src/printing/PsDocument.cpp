/*
 * Wraps a Cairo PostScript surface that streams into a file owned by the caller. The title is
 * written before the first page; each page then sets its size, its feature comments and its pixel
 * coordinates before anything is drawn. Errors are not reported where they occur but stay on the
 * surface, so the checks at the end of a page and of the document also catch earlier ones.
 */
#include "printing/PsDocument.h"

#include <cairo-ps.h>

namespace Gdiplus::detail::printing {
namespace {

constexpr std::size_t kDscLineLimit = 255;

// A short write becomes a Cairo error, which the surface keeps and ok() then shows.
cairo_status_t writeToSink(void* closure, const unsigned char* data, unsigned int length) {
    std::FILE* sink = static_cast<std::FILE*>(closure);
    return std::fwrite(data, 1, length, sink) == length ? CAIRO_STATUS_SUCCESS
                                                        : CAIRO_STATUS_WRITE_ERROR;
}

void comment(cairo_surface_t* surface, const std::string& line) {
    cairo_ps_surface_dsc_comment(surface, line.c_str());
}

} // namespace

// Cairo puts the surface into an error state for a comment over 255 characters, so a long title
// would otherwise fail the whole document.
std::string dscLine(const std::string& prefix, const std::string& text) {
    std::string line = prefix;
    for (const char c : text) {
        // Where char is signed, UTF-8 bytes would be negative and be taken for control characters
        // without this cast.
        const auto byte = static_cast<unsigned char>(c);
        line += byte < 0x20 || byte == 0x7F ? ' ' : c;
    }
    if (line.size() > kDscLineLimit) {
        std::size_t cut = kDscLineLimit;
        // Steps back while the first byte to be dropped is a continuation byte. If a three-byte
        // character starts at 254, the cut moves from 255 to 254 and the whole character goes.
        while (cut > prefix.size() && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        line.resize(cut);
    }
    return line;
}

// Empty without a PPD, whose keywords these lines must name. settings.paper and settings.slot must
// be valid indexes into this model.
std::vector<std::string> pageFeatures(const PrinterModel& model, const PageSettings& settings) {
    std::vector<std::string> features;
    if (!model.fromPpd) {
        return features;
    }
    features.push_back("*PageSize " + model.sizes[settings.paper].keyword);
    if (settings.slot) {
        features.push_back("*InputSlot " + model.slots[*settings.slot].keyword);
    }
    if (model.duplexes()) {
        const std::string& keyword = model.duplexKeywords[static_cast<int>(settings.duplex)];
        if (!keyword.empty()) {
            features.push_back("*Duplex " + keyword);
        }
    }
    return features;
}

PsDocument::PsDocument(std::FILE* sink, const std::string& title, const PageLayout& first)
    : surface_(cairo_ps_surface_create_for_stream(&writeToSink, sink, first.paperWidth,
                                                  first.paperHeight)) {
    if (!ok()) {
        return;
    }
    // Whatever Cairo must rasterise (masks, some blends) at the printer's
    // resolution.
    cairo_surface_set_fallback_resolution(surface_.get(), first.dpiX, first.dpiY);
    comment(surface_.get(), dscLine("%%Title: ", title));
}

PsDocument::~PsDocument() {
    cairo_surface_finish(surface_.get());
}

bool PsDocument::ok() const {
    return cairo_surface_status(surface_.get()) == CAIRO_STATUS_SUCCESS;
}

void PsDocument::beginPage(const PageLayout& layout, const std::vector<std::string>& features) {
    cairo_surface_t* s = surface_.get();
    cairo_ps_surface_set_size(s, layout.paperWidth, layout.paperHeight);
    cairo_ps_surface_dsc_begin_page_setup(s);
    for (const std::string& feature : features) {
        comment(s, dscLine("%%IncludeFeature: ", feature));
    }
    // At 300 dpi one pixel is 0.24 points, and an offset of 75 pixels puts the origin 18 points
    // from the paper's edge.
    cairo_surface_set_device_scale(s, 72.0 / layout.dpiX, 72.0 / layout.dpiY);
    cairo_surface_set_device_offset(s, layout.offsetX * 72.0 / layout.dpiX,
                                    layout.offsetY * 72.0 / layout.dpiY);
}

bool PsDocument::endPage() {
    cairo_surface_show_page(surface_.get());
    // A failed page counts too, so endDoc does not mistake the document for an empty one and
    // report success.
    ++pages_;
    return ok();
}

bool PsDocument::finish() {
    cairo_surface_finish(surface_.get());
    return ok();
}

} // namespace Gdiplus::detail::printing
