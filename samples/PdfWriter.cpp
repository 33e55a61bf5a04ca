/*
 * Gathers PDF objects in memory and serializes them in one pass, noting where each one starts so
 * that the cross-reference table can point at it.
 */
#include "PdfWriter.h"

#include <cstdio>
#include <map>

namespace Samples {

int PdfWriter::reserve() {
    return next++;
}

int PdfWriter::object(const std::string& body, int id) {
    if (id == 0) {
        id = reserve();
    }
    objects.push_back({id, body});
    return id;
}

int PdfWriter::stream(const std::string& dict, const std::string& data, int id) {
    // Length counts the data bytes alone; the line break before endstream is outside it.
    return object("<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" +
                      data + "\nendstream",
                  id);
}

std::string PdfWriter::finish(int rootId) const {
    std::string out = "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n";
    std::map<int, std::size_t> offsets;
    for (const Entry& e : objects) {
        offsets[e.id] = out.size();
        out += std::to_string(e.id) + " 0 obj\n" + e.text + "\nendobj\n";
    }
    const std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(next) + "\n0000000000 65535 f \n";
    char line[32];
    for (int id = 1; id < next; ++id) {
        auto it = offsets.find(id);
        // An entry must be exactly 20 bytes, line end included, hence the fixed widths and the
        // space before the newline. A number reserved but not written becomes a free entry.
        std::snprintf(line, sizeof line, "%010zu %05d %c \n", it == offsets.end() ? 0 : it->second,
                      it == offsets.end() ? 65535 : 0, it == offsets.end() ? 'f' : 'n');
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(next) + " /Root " + std::to_string(rootId) +
           " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
}

} // namespace Samples
