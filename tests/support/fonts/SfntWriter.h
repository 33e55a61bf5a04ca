#pragma once
// Writing the bytes of small sfnt (TrueType) fonts that tests make for
// themselves: big-endian tables, and the file of tables behind a table
// directory with its checksums.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

// Big-endian writer for one sfnt table.
class SfntTable {
public:
    SfntTable& u16(std::uint32_t v) {
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
        bytes.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    SfntTable& i16(int v) { return u16(static_cast<std::uint16_t>(v)); }
    SfntTable& u32(std::uint32_t v) { return u16(v >> 16).u16(v & 0xFFFF); }
    SfntTable& zeros(std::size_t count) {
        bytes.insert(bytes.end(), count, 0);
        return *this;
    }
    SfntTable& append(const SfntTable& t) {
        bytes.insert(bytes.end(), t.bytes.begin(), t.bytes.end());
        return *this;
    }
    std::vector<std::uint8_t> bytes;
};

// The font file of tables given by tag, in the order given (a table
// directory wants them sorted by tag), each padded to four bytes.
std::vector<std::uint8_t> sfntFile(const std::vector<std::pair<std::string, SfntTable>>& tables);

} // namespace TestSupport
