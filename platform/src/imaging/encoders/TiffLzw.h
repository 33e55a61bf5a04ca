#pragma once
// The LZW coder of TIFF 6.0 §13, for whole strips: codes of 9 to 12 bits,
// most significant bit first, a ClearCode (256) first, EndOfInformation (257)
// last, the code width raised as libtiff's coder raises it (when the next
// free code passes the width's largest value), and the table cleared when it
// holds 4094 entries. Any TIFF reader decodes the result.
//
// Strings are found in an open-addressed hash table of 16384 slots keyed by
// (prefix code, byte) and stamped with the table's generation, which a
// ClearCode advances: slots of an older generation read as empty, so a clear
// costs nothing, and the 96 KiB of the table stay in the second cache level.
// A string that is one byte repeated skips the table: a run is extended by as
// many bytes as the table knows in one step.

#include "platform/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Gdiplus::Encoders {

class TiffLzwCoder {
public:
    TiffLzwCoder();

    // Largest output for size bytes of input.
    static std::size_t bound(std::size_t size);
    // Writes the code stream of data to out (at least bound(size) bytes) and
    // returns its length.
    std::size_t encode(const BYTE* data, std::size_t size, BYTE* out);

private:
    static constexpr unsigned kSlotBits = 14;
    static constexpr unsigned kSlots = 1u << kSlotBits;
    static constexpr std::uint32_t kGenerations = 4096;
    void nextGeneration();
    std::vector<std::uint32_t> keys_;  // generation << 20 | prefix << 8 | byte
    std::vector<std::uint16_t> codes_; // the code of the slot's string
    std::uint32_t generation_ = 0;     // 1 to 4095; 0 marks never used

    // Runs of one byte v, the strings of white paper: runCodes_[runSlot(v, n)]
    // is the code of v repeated n times, known for n from 2 up to
    // runKnown_[v] since the last clear (LZW tables are closed under
    // prefixes). Left uninitialised, so that only what runs really reach is
    // ever mapped: short runs of every byte side by side (anti-aliased grey
    // forms runs of three of almost every value, which in rows by byte
    // mapped a page for each, 1 MiB in all), long ones in a row per byte
    // (those of white and black paper, a handful of rows).
    static constexpr unsigned kTableSize = 4096;
    static constexpr unsigned kShortRun = 64;
    static std::size_t runSlot(unsigned byte, unsigned length) {
        return length < kShortRun
                   ? std::size_t{length} * 256 + byte
                   : std::size_t{kShortRun} * 256 + std::size_t{byte} * kTableSize + length;
    }
    void startTable();
    std::unique_ptr<std::uint16_t[]> runCodes_;
    std::vector<std::uint16_t> runKnown_;
};

} // namespace Gdiplus::Encoders
