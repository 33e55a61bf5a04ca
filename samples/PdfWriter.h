#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Samples {

// A minimal writer of PDF files for the hand-made test documents: numbered
// objects, streams (stored uncompressed, so the files stay readable), a
// classic cross-reference table and a trailer.
class PdfWriter {
public:
    // Reserves the next object number (to refer to an object before it is written).
    int reserve();
    // Writes object `id` (reserved) or a new one (id 0) with the given body.
    int object(const std::string& body, int id = 0);
    // A stream object: dict holds the entries without /Length.
    int stream(const std::string& dict, const std::string& data, int id = 0);
    // The file with the catalog `rootId`.
    std::string finish(int rootId) const;

private:
    struct Entry {
        int id;
        std::string text;
    };
    int next = 1;
    std::vector<Entry> objects;
};

// Appends a page to a finished PDF (such as one that cairo wrote) as an
// incremental update: new objects, the page tree object rewritten with the
// page added, a cross-reference section and a trailer pointing back at the
// previous one. pageObjects are the bodies of the new objects in order; the
// first must be the page dictionary and may use "{PARENT}" for its parent
// and "{n}" (n >= 1) for the number of the n-th other new object.
// Returns the empty string when the input's structure is not understood.
std::string appendPage(const std::string& pdf, const std::vector<std::string>& pageObjects);

} // namespace Samples
