#include "imaging/encoders/TiffLzw.h"

#include <algorithm>

namespace Gdiplus::Encoders {
namespace {

constexpr unsigned kClearCode = 256;
constexpr unsigned kEndCode = 257;
constexpr unsigned kFirstFree = 258;
constexpr unsigned kMinBits = 9;
// libtiff clears when the next free code reaches 4094, so that the ClearCode
// itself still goes out in 12 bits.
constexpr unsigned kFullTable = 4094;

constexpr std::uint32_t kGenerationMask = 0xFFFu << 20;

// Codes into out, most significant bit first.
class BitWriter {
public:
    explicit BitWriter(BYTE* out) : out_(out), start_(out) {}
    void put(unsigned code, unsigned bits) {
        buffer_ = buffer_ << bits | code;
        count_ += bits;
        while (count_ >= 8) {
            count_ -= 8;
            *out_++ = static_cast<BYTE>(buffer_ >> count_);
        }
    }
    // Pads the last byte with zeros; returns the bytes written.
    std::size_t finish() {
        if (count_ > 0) {
            *out_++ = static_cast<BYTE>(buffer_ << (8 - count_));
            count_ = 0;
        }
        return static_cast<std::size_t>(out_ - start_);
    }

private:
    BYTE* out_;
    BYTE* start_;
    std::uint64_t buffer_ = 0; // only the low count_ bits are pending
    unsigned count_ = 0;
};

} // namespace

TiffLzwCoder::TiffLzwCoder()
    : keys_(kSlots, 0), codes_(kSlots, 0),
      runCodes_(new std::uint16_t[std::size_t{kShortRun} * 256 + std::size_t{256} * kTableSize]),
      runKnown_(256, 0) {}

void TiffLzwCoder::nextGeneration() {
    if (++generation_ == kGenerations) {
        // Stamps wrap: forget every slot once per 4095 clears.
        std::fill(keys_.begin(), keys_.end(), 0u);
        generation_ = 1;
    }
}

std::size_t TiffLzwCoder::bound(std::size_t size) {
    // At worst one 12-bit code per byte, a ClearCode per 3836 codes, the
    // first ClearCode, the last code, EndOfInformation and the padding.
    return size + size / 2 + size / 1024 + 16;
}

void TiffLzwCoder::startTable() {
    nextGeneration();
    // byte^1 is the byte's own code and is never looked up: runs are read
    // from the table from two bytes on.
    std::fill(runKnown_.begin(), runKnown_.end(), std::uint16_t{1});
}

std::size_t TiffLzwCoder::encode(const BYTE* data, std::size_t size, BYTE* out) {
    BitWriter bits(out);
    unsigned width = kMinBits;
    unsigned widest = (1u << width) - 1;
    unsigned free = kFirstFree;
    bits.put(kClearCode, width);
    if (size == 0) {
        bits.put(kEndCode, width);
        return bits.finish();
    }
    startTable();
    std::uint32_t stamp = generation_ << 20;
    unsigned string = data[0];
    // While the string is one byte repeated: that byte and the count.
    unsigned runByte = data[0];
    unsigned runLength = 1;
    for (std::size_t i = 1; i < size; ++i) {
        const BYTE byte = data[i];
        const bool inRun = runLength != 0 && byte == runByte;
        if (inRun && runLength < runKnown_[byte]) {
            // The table holds byte^n for every n up to runKnown_: go as far as
            // the run and the table both reach, without a lookup per byte.
            const std::size_t reach = std::min<std::size_t>(size - i, runKnown_[byte] - runLength);
            std::size_t n = 1;
            while (n < reach && data[i + n] == byte) {
                ++n;
            }
            runLength += static_cast<unsigned>(n);
            string = runCodes_[runSlot(byte, runLength)];
            i += n - 1;
            continue;
        }
        const std::uint32_t key = stamp | string << 8 | byte;
        std::uint32_t slot = (key * 0x9E3779B1u) >> (32 - kSlotBits);
        if (!inRun) {
            // Linear probing; a slot of an older generation ends the chain.
            for (;;) {
                const std::uint32_t held = keys_[slot];
                if (held == key || (held & kGenerationMask) != stamp) {
                    break;
                }
                slot = (slot + 1) & (kSlots - 1);
            }
            if (keys_[slot] == key) {
                string = codes_[slot];
                runLength = 0;
                continue;
            }
        } else {
            // byte^(runLength + 1) is not in the table: find a free slot.
            while ((keys_[slot] & kGenerationMask) == stamp) {
                slot = (slot + 1) & (kSlots - 1);
            }
            runCodes_[runSlot(byte, runLength + 1)] = static_cast<std::uint16_t>(free);
            runKnown_[byte] = static_cast<std::uint16_t>(runLength + 1);
        }
        bits.put(string, width);
        keys_[slot] = key;
        codes_[slot] = static_cast<std::uint16_t>(free);
        ++free;
        string = byte;
        runByte = byte;
        runLength = 1;
        if (free == kFullTable) {
            bits.put(kClearCode, width);
            free = kFirstFree;
            width = kMinBits;
            widest = (1u << width) - 1;
            startTable();
            stamp = generation_ << 20;
        } else if (free > widest) {
            ++width;
            widest = (1u << width) - 1;
        }
    }
    // The last string, then the width the decoder will expect for the end
    // code, as libtiff's coder counts it.
    bits.put(string, width);
    ++free;
    if (free == kFullTable) {
        bits.put(kClearCode, width);
        width = kMinBits;
    } else if (free > widest) {
        ++width;
    }
    bits.put(kEndCode, width);
    return bits.finish();
}

} // namespace Gdiplus::Encoders
