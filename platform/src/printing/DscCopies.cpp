#include "printing/DscCopies.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <sys/types.h>

namespace Gdiplus::detail::printing {
namespace {

// The lines of a file, read with getline into a buffer that it owns.
class LineReader {
public:
    explicit LineReader(std::FILE* file) : file_(file) {}
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;
    ~LineReader() { std::free(line_); }

    // The length of the next line with its line end; 0 or less at the end.
    ssize_t next() { return getline(&line_, &capacity_, file_); }
    const char* line() const { return line_; }

private:
    std::FILE* file_;
    char* line_ = nullptr;
    std::size_t capacity_ = 0;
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
    std::vector<Line> pageCounts; // %%Pages: lines with a count, in the header or the trailer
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
    LineReader reader(document);
    long at = 0;
    for (ssize_t n; (n = reader.next()) > 0; at += static_cast<long>(n)) {
        const char* line = reader.line();
        const bool inPages = !o.pages.empty() && o.trailer < 0;
        if (startsWith(line, "%%Page: ") && o.trailer < 0) {
            o.pages.push_back({at, at + static_cast<long>(n), -1});
        } else if (inPages && o.pages.back().setupEnd < 0 && startsWith(line, "%%EndPageSetup")) {
            o.pages.back().setupEnd = at;
        } else if (startsWith(line, "%%Trailer") && o.trailer < 0) {
            o.trailer = at;
        } else if (!inPages && startsWith(line, "%%Pages:") &&
                   std::strstr(line, "(atend)") == nullptr) {
            o.pageCounts.push_back({at, at + static_cast<long>(n)});
        }
    }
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

// What goes into the output: a page of the document, or a blank page with the
// set-up of a page of the document.
struct Printed {
    std::size_t page;
    int copies; // the device's NumCopies for it
    bool blank;
};

// Calls print(Printed) for each page written, in order: runs of equal
// settings, a collated run repeated, an uncollated page multiplied by the
// device or repeated. Stops at the first false.
template <class Print>
bool forEachPrinted(const std::vector<PageCopies>& pages, CopiesBy by, Print&& print) {
    for (std::size_t start = 0; start < pages.size();) {
        std::size_t end = start + 1;
        while (end < pages.size() && pages[end] == pages[start]) {
            ++end;
        }
        const PageCopies& run = pages[start];
        const bool collate = run.collate || (by == CopiesBy::Pages && run.twoSided);
        const int byDevice = by == CopiesBy::Device && !collate ? run.copies : 1;
        const int written = run.copies / byDevice;
        const int rounds = collate ? written : 1;
        const int each = collate ? 1 : written;
        const bool pad = run.twoSided && (end - start) % 2 == 1;
        for (int round = 0; round < rounds; ++round) {
            for (std::size_t page = start; page < end; ++page) {
                for (int copy = 0; copy < each; ++copy) {
                    if (!print(Printed{page, byDevice, false})) {
                        return false;
                    }
                }
            }
            if (pad && round + 1 < rounds && !print(Printed{end - 1, 1, true})) {
                return false;
            }
        }
        start = end;
    }
    return true;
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
    std::size_t count = 0;
    forEachPrinted(pages, by, [&](const Printed&) {
        ++count;
        return true;
    });
    const long firstPage = o->pages.empty() ? o->trailer : o->pages.front().start;
    if (!copyWithPageCount(document, *o, 0, firstPage, count, sink)) {
        return false;
    }
    std::size_t ordinal = 0;
    const bool written = forEachPrinted(pages, by, [&](const Printed& printed) {
        const Outline::Page& page = o->pages[printed.page];
        const long end =
            printed.page + 1 < o->pages.size() ? o->pages[printed.page + 1].start : o->trailer;
        const long request = page.setupEnd >= 0 ? page.setupEnd : page.body;
        const std::string label = printed.blank ? "(blank)" : std::to_string(printed.page + 1);
        if (!put(sink, "%%Page: " + label + " " + std::to_string(++ordinal) + "\n") ||
            !copyRange(document, page.body, request, sink) ||
            (by == CopiesBy::Device && !put(sink, copiesRequest(printed.copies)))) {
            return false;
        }
        // A blank page keeps the set-up (paper, duplex) and draws nothing.
        if (printed.blank) {
            return put(sink, page.setupEnd >= 0 ? "%%EndPageSetup\nshowpage\n" : "showpage\n");
        }
        return copyRange(document, request, end, sink);
    });
    return written && copyWithPageCount(document, *o, o->trailer, o->end, count, sink);
}

} // namespace Gdiplus::detail::printing
