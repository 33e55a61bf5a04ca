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

} // namespace Samples
