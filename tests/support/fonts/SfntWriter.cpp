/*
 * Assembles a font file in two passes over the same table list: first the directory with
 * precomputed offsets, then the table bytes with padding. Both passes must keep the same order and
 * the same rounding, or the offsets point at the wrong data.
 */
#include "SfntWriter.h"

namespace TestSupport {
namespace {

// Sums big-endian 32-bit words modulo 2^32, reading absent trailing bytes as zero: 01 02 03 04 05
// gives 0x01020304 + 0x05000000 = 0x06020304.
std::uint32_t checksum(const std::vector<std::uint8_t>& bytes) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            word = (word << 8) | (i + k < bytes.size() ? bytes[i + k] : 0u);
        }
        sum += word;
    }
    return sum;
}

} // namespace

std::vector<std::uint8_t> sfntFile(const std::vector<std::pair<std::string, SfntTable>>& tables) {
    const auto count = static_cast<std::uint32_t>(tables.size());
    // Search range: 16 × the largest power of two not above the count.
    std::uint32_t entrySelector = 0;
    // For 5 tables this stops at 2, giving a search range of 64 and a remainder of 80 - 64 = 16.
    while ((2u << entrySelector) <= count) {
        ++entrySelector;
    }
    const std::uint32_t searchRange = 16u << entrySelector;
    SfntTable font;
    font.u32(0x00010000)
        .u16(count)
        .u16(searchRange)
        .u16(entrySelector)
        .u16(count * 16 - searchRange);
    // Data starts after the 12-byte header and one 16-byte record per table, at 140 for 8 tables.
    std::uint32_t offset = 12 + 16 * count;
    for (const auto& [tag, table] : tables) {
        // Tags are copied unpadded, so each must be exactly four characters long.
        for (const char c : tag) {
            font.bytes.push_back(static_cast<std::uint8_t>(c));
        }
        const auto length = static_cast<std::uint32_t>(table.bytes.size());
        font.u32(checksum(table.bytes)).u32(offset).u32(length);
        // The record keeps the true length while the offset moves by the padded one: a length of 5
        // advances it by 8.
        offset += (length + 3) & ~3u;
    }
    for (const auto& entry : tables) {
        const std::vector<std::uint8_t>& bytes = entry.second.bytes;
        font.bytes.insert(font.bytes.end(), bytes.begin(), bytes.end());
        font.zeros((4 - bytes.size() % 4) % 4);
    }
    return font.bytes;
}

} // namespace TestSupport
