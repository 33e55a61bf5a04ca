#include "imaging/encoders/DeflatePiece.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace Gdiplus::Encoders {
namespace {

constexpr unsigned maxCodeBits = 15;
constexpr unsigned endOfBlock = 256;

// Bits LSB first (RFC 1951 §3.1.1); reads past the end give zeros, and
// overrun() tells that the cursor went past the data.
class BitCursor {
public:
    BitCursor(const BYTE* data, std::size_t size) : data_(data), size_(size) {}

    // Up to 32 bits at the cursor, without moving it.
    std::uint32_t peek(unsigned n) const {
        const std::size_t byte = pos_ >> 3;
        std::uint64_t v = 0;
        if (byte + 8 <= size_) {
            if constexpr (std::endian::native == std::endian::little) {
                std::memcpy(&v, data_ + byte, 8);
            } else {
                for (unsigned i = 0; i < 8; ++i) {
                    v |= std::uint64_t{data_[byte + i]} << (8 * i);
                }
            }
        } else {
            for (std::size_t i = 0; i < 8 && byte + i < size_; ++i) {
                v |= std::uint64_t{data_[byte + i]} << (8 * i);
            }
        }
        return static_cast<std::uint32_t>((v >> (pos_ & 7)) & ((std::uint64_t{1} << n) - 1));
    }
    void skip(std::size_t n) { pos_ += n; }
    std::uint32_t take(unsigned n) {
        const std::uint32_t v = peek(n);
        pos_ += n;
        return v;
    }
    void alignToByte() { pos_ = (pos_ + 7) & ~std::size_t{7}; }
    bool overrun() const { return pos_ > size_ * 8; }
    std::size_t position() const { return pos_; }

private:
    const BYTE* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// A canonical Huffman code: codes of up to tableBits bits through one
// lookup table indexed by the next tableBits bits of input (symbol << 4 |
// code length, 0 where a longer code starts); longer codes, rare in
// practice, bit by bit from the counts per length. A small table keeps the
// rebuild for each block of the stream cheap.
class HuffmanTable {
public:
    bool build(const BYTE* lengths, unsigned count) {
        perLength_.fill(0);
        for (unsigned s = 0; s < count; ++s) {
            ++perLength_[lengths[s]];
        }
        perLength_[0] = 0;
        // An over-subscribed code cannot be decoded; an incomplete one is
        // legal (a single distance code) and leaves entries empty.
        int left = 1;
        std::array<unsigned, maxCodeBits + 2> offset{};
        std::array<unsigned, maxCodeBits + 2> next{};
        for (unsigned len = 1; len <= maxCodeBits; ++len) {
            left = left * 2 - static_cast<int>(perLength_[len]);
            if (left < 0) {
                return false;
            }
            next[len + 1] = (next[len] + perLength_[len]) << 1;
            offset[len + 1] = offset[len] + perLength_[len];
        }
        entries_.fill(0);
        for (unsigned s = 0; s < count; ++s) {
            const unsigned len = lengths[s];
            if (len == 0) {
                continue;
            }
            symbols_[offset[len]++] = static_cast<std::uint16_t>(s);
            const unsigned code = next[len]++;
            if (len > tableBits) {
                continue;
            }
            unsigned reversed = 0;
            for (unsigned i = 0; i < len; ++i) {
                reversed |= ((code >> i) & 1u) << (len - 1 - i);
            }
            for (unsigned k = reversed; k < (1u << tableBits); k += 1u << len) {
                entries_[k] = static_cast<std::uint16_t>(s << 4 | len);
            }
        }
        return true;
    }

    // The next symbol, or -1 when the bits match no code.
    int decode(BitCursor& in) const {
        const std::uint16_t e = entries_[in.peek(tableBits)];
        if (e != 0) {
            in.skip(e & 15u);
            return e >> 4;
        }
        // Canonical decoding, the code's first bit first (RFC 1951 §3.2.2).
        const std::uint32_t bits = in.peek(maxCodeBits);
        unsigned code = 0;
        unsigned first = 0;
        unsigned index = 0;
        for (unsigned len = 1; len <= maxCodeBits; ++len) {
            code |= (bits >> (len - 1)) & 1u;
            const unsigned n = perLength_[len];
            if (code - first < n) {
                in.skip(len);
                return symbols_[index + code - first];
            }
            index += n;
            first = (first + n) << 1;
            code <<= 1;
        }
        return -1;
    }

private:
    static constexpr unsigned tableBits = 10;
    std::array<std::uint16_t, std::size_t{1} << tableBits> entries_{};
    std::array<unsigned, maxCodeBits + 1> perLength_{};
    std::array<std::uint16_t, 288> symbols_{};
};

struct FixedCodes {
    HuffmanTable literals;
    HuffmanTable distances;
    FixedCodes() {
        std::array<BYTE, 288> lit{};
        for (unsigned s = 0; s < 288; ++s) {
            lit[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
        }
        std::array<BYTE, 32> dist{};
        dist.fill(5);
        literals.build(lit.data(), 288);
        distances.build(dist.data(), 32);
    }
};

unsigned lengthExtraBits(unsigned lengthCode) {
    return lengthCode < 8 || lengthCode == 28 ? 0 : (lengthCode - 4) / 4;
}
unsigned distanceExtraBits(unsigned distanceCode) {
    return distanceCode < 4 ? 0 : (distanceCode - 2) / 2;
}

bool skipSymbols(BitCursor& in, const HuffmanTable& literals, const HuffmanTable& distances) {
    for (;;) {
        const int sym = literals.decode(in);
        if (sym < 0 || in.overrun()) {
            return false;
        }
        if (sym < static_cast<int>(endOfBlock)) {
            continue;
        }
        if (sym == static_cast<int>(endOfBlock)) {
            return true;
        }
        const unsigned lengthCode = static_cast<unsigned>(sym) - 257;
        if (lengthCode >= 29) {
            return false;
        }
        in.skip(lengthExtraBits(lengthCode));
        const int dist = distances.decode(in);
        if (dist < 0 || dist >= 30) {
            return false;
        }
        in.skip(distanceExtraBits(static_cast<unsigned>(dist)));
    }
}

// Reads the code lengths of a dynamic block (RFC 1951 §3.2.7) into tables.
bool readDynamicCodes(BitCursor& in, HuffmanTable& literals, HuffmanTable& distances) {
    static constexpr std::array<BYTE, 19> order = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                   11, 4,  12, 3, 13, 2, 14, 1, 15};
    const unsigned literalCount = in.take(5) + 257;
    const unsigned distanceCount = in.take(5) + 1;
    const unsigned lengthCodeCount = in.take(4) + 4;
    std::array<BYTE, 19> lengthCodeLengths{};
    for (unsigned i = 0; i < lengthCodeCount; ++i) {
        lengthCodeLengths[order[i]] = static_cast<BYTE>(in.take(3));
    }
    HuffmanTable lengthCodes;
    if (!lengthCodes.build(lengthCodeLengths.data(), 19)) {
        return false;
    }
    std::array<BYTE, 288 + 32> lengths{};
    const unsigned total = literalCount + distanceCount;
    for (unsigned n = 0; n < total;) {
        const int sym = lengthCodes.decode(in);
        if (sym < 0 || in.overrun()) {
            return false;
        }
        if (sym < 16) {
            lengths[n++] = static_cast<BYTE>(sym);
            continue;
        }
        BYTE value = 0;
        unsigned repeat = 0;
        if (sym == 16) {
            if (n == 0) {
                return false;
            }
            value = lengths[n - 1];
            repeat = 3 + in.take(2);
        } else if (sym == 17) {
            repeat = 3 + in.take(3);
        } else {
            repeat = 11 + in.take(7);
        }
        if (repeat > total - n) {
            return false;
        }
        for (; repeat > 0; --repeat) {
            lengths[n++] = value;
        }
    }
    return lengths[endOfBlock] != 0 && literals.build(lengths.data(), literalCount) &&
           distances.build(lengths.data() + literalCount, distanceCount);
}

} // namespace

bool findDeflateStreamEnd(const BYTE* data, std::size_t size, DeflateStreamEnd& end) {
    static const FixedCodes fixed;
    HuffmanTable literals;
    HuffmanTable distances;
    BitCursor in(data, size);
    for (;;) {
        const std::size_t header = in.position();
        const bool final = in.take(1) != 0;
        const unsigned type = in.take(2);
        bool ok = false;
        if (type == 0) {
            in.alignToByte();
            const std::uint32_t length = in.take(16);
            const std::uint32_t inverse = in.take(16);
            ok = (length ^ inverse) == 0xFFFFu;
            in.skip(std::size_t{length} * 8);
        } else if (type == 1) {
            ok = skipSymbols(in, fixed.literals, fixed.distances);
        } else if (type == 2) {
            ok = readDynamicCodes(in, literals, distances) && skipSymbols(in, literals, distances);
        }
        if (!ok || in.overrun()) {
            return false;
        }
        if (final) {
            end.finalBlockBit = header;
            end.endBit = in.position();
            return true;
        }
    }
}

std::size_t makeDeflatePiece(BYTE* data, std::size_t size) {
    DeflateStreamEnd end;
    if (!findDeflateStreamEnd(data, size, end)) {
        return 0;
    }
    data[end.finalBlockBit >> 3] &= static_cast<BYTE>(~(1u << (end.finalBlockBit & 7)));
    std::size_t n = (end.endBit + 7) / 8;
    const unsigned used = end.endBit & 7;
    if (used != 0) {
        // Whatever follows the end is not part of the stream.
        data[n - 1] &= static_cast<BYTE>((1u << used) - 1);
    }
    // An empty stored block: three zero header bits (not final, type 0),
    // zeros up to the byte boundary, then LEN 0 and NLEN 0xFFFF. The header
    // fits in the last byte when at most five of its bits are used.
    if (used == 0 || used > 5) {
        data[n++] = 0;
    }
    static constexpr BYTE emptyStored[4] = {0x00, 0x00, 0xFF, 0xFF};
    std::memcpy(data + n, emptyStored, sizeof emptyStored);
    return n + sizeof emptyStored;
}

} // namespace Gdiplus::Encoders
