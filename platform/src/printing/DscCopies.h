#pragma once
// The copies a job asks for, written into its PostScript: a file that is
// printed later has no spooler job to carry a copy count.
//
// Uncollated pages get a `<< /NumCopies n >> setpagedevice` request in their
// set-up (inside %%BeginFeature: *NumCopies n / %%EndFeature, so that a
// spooler can find and replace it); every page gets one as soon as any page
// asks for copies, since the device keeps NumCopies from page to page.
// Collated copies cannot be asked of a PostScript device: each run of
// consecutive pages that share a collated copy count is written that many
// times (DSC pages are independent, so a page may be repeated as it is), with
// NumCopies 1. The DSC page count and ordinals follow.
//
// On two-sided pages, each copy of a collated run with an odd number of pages
// is followed by a blank page, so that the next copy starts on a sheet of its
// own (as a spooler does when it collates).
//
// For a spooler that makes copies itself when the printer cannot (CUPS on a
// PPD with *cupsManualCopies True), a request for the device would be lost:
// there every copy is a page of its own, and uncollated two-sided copies are
// collated (repeated faces would land on each other's backs).

#include <cstdio>
#include <vector>

namespace Gdiplus::detail::printing {

struct PageCopies {
    int copies = 1;
    bool collate = true;
    bool twoSided = false;

    bool operator==(const PageCopies&) const = default;
};

enum class CopiesBy {
    Device, // uncollated copies as NumCopies requests
    Pages,  // every copy written out
};

// Copies the DSC document in `document` (as Cairo writes it: %%Page: sections
// after the set-up, then %%Trailer) into `sink`, with the copies of each page;
// pages[i] belongs to the document's page i + 1. False when the document is
// not such a document with that many pages, or on a read or write error.
bool writeWithCopies(std::FILE* document, std::FILE* sink, const std::vector<PageCopies>& pages,
                     CopiesBy by);

} // namespace Gdiplus::detail::printing
