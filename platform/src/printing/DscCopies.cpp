#include "DscCopies.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>

namespace Gdiplus::detail::printing {
namespace {

struct FreeLine {
    void operator()(char* line) const noexcept { std::free(line); }
};

// Where the parts of the document start, as byte offsets.
struct Outline {
    struct Page {
        long start = 0;     // its %%Page: line
        long body = 0;      // after that line
        long setupEnd = -1; // its %%EndPageSetup line, -1 without one
    };
    struct Line {
        long start = 0;
        long end = 0;
    };
    std::vector<Page> pages;
    long trailer = -1;            // %%Trailer, the end of the last page
    std::vector<Line> pageCounts; // %%Pages: lines of the header and the trailer
    long end = 0;
};

bool startsWith(const char* line, const char* prefix) {
    return std::strncmp(line, prefix, std::strlen(prefix)) == 0;
}

std::optional<Outline> outline(std::FILE* document) {
    if (std::fseek(document, 0, SEEK_SET) != 0) {
        return std::nullopt;
    }
    Outline o;
    char* raw = nullptr;
    std::size_t capacity = 0;
    long at = 0;
    for (ssize_t n; (n = getline(&raw, &capacity, document)) > 0; at += static_cast<long>(n)) {
        const char* line = raw;
        const bool inPages = !o.pages.empty() && o.trailer < 0;
        if (startsWith(line, "%%Page: ") && o.trailer < 0) {
            o.pages.push_back({at, at + static_cast<long>(n), -1});
        } else if (inPages && o.pages.back().setupEnd < 0 && startsWith(line, "%%EndPageSetup")) {
            o.pages.back().setupEnd = at;
        } else if (startsWith(line, "%%Trailer") && o.trailer < 0) {
            o.trailer = at;
        } else if (!inPages && startsWith(line, "%%Pages:")) {
            o.pageCounts.push_back({at, at + static_cast<long>(n)});
        }
    }
    const std::unique_ptr<char, FreeLine> owned(raw);
    if (std::ferror(document) != 0) {
        return std::nullopt;
    }
    o.end = at;
    if (o.trailer < 0) {
        o.trailer = o.end;
    }
    return o;
}

bool copyRange(std::FILE* from, long start, long end, std::FILE* to) {
    if (std::fseek(from, start, SEEK_SET) != 0) {
        return false;
    }
    char buffer[32768];
    for (long left = end - start; left > 0;) {
        const std::size_t want = static_cast<std::size_t>(std::min<long>(left, sizeof buffer));
        if (std::fread(buffer, 1, want, from) != want || std::fwrite(buffer, 1, want, to) != want) {
            return false;
        }
        left -= static_cast<long>(want);
    }
    return true;
}

bool put(std::FILE* to, const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), to) == text.size();
}

// Protected as a PPD invocation: a device that refuses the request still
// prints the page.
std::string copiesRequest(int copies) {
    const std::string n = std::to_string(copies);
    return "[{\n%%BeginFeature: *NumCopies " + n + "\n<< /NumCopies " + n +
           " >> setpagedevice\n%%EndFeature\n} stopped cleartomark\n";
}

struct Printed {
    std::size_t page; // index into the document's pages
    int copies;       // the device's NumCopies for it
};

// Runs of equal settings; a collated run is repeated, an uncollated page is
// multiplied by the device or repeated.
std::vector<Printed> printOrder(const std::vector<PageCopies>& pages, CopiesBy by) {
    std::vector<Printed> order;
    for (std::size_t start = 0; start < pages.size();) {
        std::size_t end = start + 1;
        while (end < pages.size() && pages[end] == pages[start]) {
            ++end;
        }
        const PageCopies& run = pages[start];
        const int byDevice = by == CopiesBy::Device && !run.collate ? run.copies : 1;
        const int written = run.copies / byDevice;
        const int rounds = run.collate ? written : 1;
        const int each = run.collate ? 1 : written;
        for (int round = 0; round < rounds; ++round) {
            for (std::size_t page = start; page < end; ++page) {
                for (int copy = 0; copy < each; ++copy) {
                    order.push_back({page, byDevice});
                }
            }
        }
        start = end;
    }
    return order;
}

// The part of the document between `from` and `to` with its %%Pages: lines
// replaced.
bool copyWithPageCount(std::FILE* document, const Outline& o, long from, long to, std::size_t count,
                       std::FILE* sink) {
    for (const Outline::Line& line : o.pageCounts) {
        if (line.start < from || line.start >= to) {
            continue;
        }
        if (!copyRange(document, from, line.start, sink) ||
            !put(sink, "%%Pages: " + std::to_string(count) + "\n")) {
            return false;
        }
        from = line.end;
    }
    return copyRange(document, from, to, sink);
}

} // namespace

bool writeWithCopies(std::FILE* document, std::FILE* sink, const std::vector<PageCopies>& pages,
                     CopiesBy by) {
    const std::optional<Outline> o = outline(document);
    if (!o || o->pages.size() != pages.size()) {
        return false;
    }
    if (std::all_of(pages.begin(), pages.end(),
                    [](const PageCopies& p) { return p.copies == 1; })) {
        return copyRange(document, 0, o->end, sink);
    }
    const std::vector<Printed> order = printOrder(pages, by);
    const long firstPage = o->pages.empty() ? o->trailer : o->pages.front().start;
    if (!copyWithPageCount(document, *o, 0, firstPage, order.size(), sink)) {
        return false;
    }
    for (std::size_t ordinal = 0; ordinal < order.size(); ++ordinal) {
        const std::size_t index = order[ordinal].page;
        const Outline::Page& page = o->pages[index];
        const long end = index + 1 < o->pages.size() ? o->pages[index + 1].start : o->trailer;
        const long request = page.setupEnd >= 0 ? page.setupEnd : page.body;
        if (!put(sink, "%%Page: " + std::to_string(index + 1) + " " + std::to_string(ordinal + 1) +
                           "\n") ||
            !copyRange(document, page.body, request, sink) ||
            (by == CopiesBy::Device && !put(sink, copiesRequest(order[ordinal].copies))) ||
            !copyRange(document, request, end, sink)) {
            return false;
        }
    }
    return copyWithPageCount(document, *o, o->trailer, o->end, order.size(), sink);
}

} // namespace Gdiplus::detail::printing
