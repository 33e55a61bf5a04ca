// Pieces of separately compressed deflate streams joined into one, inflated
// by zlib: streams of every block type libdeflate writes (stored for noise,
// fixed codes for short inputs, dynamic codes otherwise), at several levels,
// and ending at every bit position within their last byte.

#include "imaging/encoders/DeflatePiece.h"

#include <gtest/gtest.h>
#include <libdeflate.h>
#include <zlib.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Gdiplus::Encoders::deflatePieceTail;
using Gdiplus::Encoders::DeflateStreamEnd;
using Gdiplus::Encoders::findDeflateStreamEnd;
using Gdiplus::Encoders::makeDeflatePiece;

using Bytes = std::vector<std::uint8_t>;

struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
using Compressor = std::unique_ptr<libdeflate_compressor, CompressorDeleter>;

// Content kinds: seed picks the variant, size the length.
Bytes content(const std::string& kind, std::size_t size, std::uint32_t seed) {
    Bytes out(size);
    // The xorshift steps below would keep a state of zero at zero for ever; the + 1 keeps seed 0
    // from starting there. The same seed gives the same bytes on every run.
    std::uint32_t h = seed * 2654435761u + 1;
    for (std::size_t i = 0; i < size; ++i) {
        h ^= h << 13;
        h ^= h >> 17;
        h ^= h << 5;
        if (kind == "noise") {
            out[i] = static_cast<std::uint8_t>(h);
        } else if (kind == "rows") {
            // Filtered-page-like: mostly zeros, runs of marks.
            out[i] = (h % 23) == 0 ? static_cast<std::uint8_t>(h >> 8) : 0;
        } else {
            // Words from a small alphabet.
            out[i] = static_cast<std::uint8_t>('a' + (h >> 9) % 7);
        }
    }
    return out;
}

// Compresses into a buffer that has deflatePieceTail bytes more than the compressor is told of.
// libdeflate returns 0 when the output does not fit, hence the check. The result is cut to the
// stream itself, so a caller that goes on to makeDeflatePiece has to add the tail again.
Bytes deflated(libdeflate_compressor* compressor, const Bytes& in) {
    Bytes out(libdeflate_deflate_compress_bound(compressor, in.size()) + deflatePieceTail);
    const std::size_t n = libdeflate_deflate_compress(compressor, in.data(), in.size(), out.data(),
                                                      out.size() - deflatePieceTail);
    EXPECT_GT(n, 0u);
    out.resize(n);
    return out;
}

Bytes inflated(const Bytes& raw, std::size_t expected) {
    // One spare byte lets a result that is too long show up as a wrong size.
    Bytes out(expected + 1);
    z_stream z{};
    // Negative window bits select raw deflate, without a zlib header or checksum, which is what
    // the joined pieces are.
    EXPECT_EQ(inflateInit2(&z, -15), Z_OK);
    z.next_in = const_cast<Bytef*>(raw.data());
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
    EXPECT_EQ(z.avail_in, 0u) << "bytes after the end of the joined stream";
    out.resize(z.total_out);
    inflateEnd(&z);
    return out;
}

TEST(DeflatePieceTest, JoinedPiecesInflateToTheConcatenatedInputs) {
    const std::string kinds[] = {"noise", "rows", "words"};
    const std::size_t sizes[] = {0, 1, 37, 5000, 70000, 400000};
    // Gathered over all levels, kinds and sizes, and checked once after the loops.
    std::set<unsigned> endBits;
    for (const int level : {1, 6, 12}) {
        Compressor compressor(libdeflate_alloc_compressor(level));
        ASSERT_TRUE(compressor);
        for (const std::string& kind : kinds) {
            for (const std::size_t size : sizes) {
                SCOPED_TRACE(kind + " " + std::to_string(size) + " level " + std::to_string(level));
                // Three pieces of different lengths around size, the last one
                // left final.
                Bytes whole;
                Bytes joined;
                for (std::uint32_t k = 0; k < 3; ++k) {
                    // Lengths differ per piece: size 37 gives 37, 43 and 49 bytes, and size 0
                    // gives 0, 1 and 2, so an empty piece is joined too.
                    const Bytes part = content(kind, size + k * (size / 7 + 1), k + level);
                    Bytes piece = deflated(compressor.get(), part);
                    DeflateStreamEnd end;
                    ASSERT_TRUE(findDeflateStreamEnd(piece.data(), piece.size(), end));
                    // endBit counts from the start of the stream, and rounded up to bytes it must
                    // be the whole length: bit 37 lies in a stream of 5 bytes. A remainder of 0
                    // means that the last byte is full.
                    EXPECT_EQ((end.endBit + 7) / 8, piece.size());
                    endBits.insert(static_cast<unsigned>(end.endBit % 8));
                    // The first two pieces must lose their final mark and end on a whole byte, or
                    // inflate would stop early or misread the bytes appended next. The last stays
                    // as compressed and ends the joined stream.
                    if (k < 2) {
                        // makeDeflatePiece gets the length without the tail but may write into it,
                        // so the room has to exist before the call. The returned length can be
                        // anything up to the enlarged size, and the vector is then cut to it.
                        piece.resize(piece.size() + deflatePieceTail);
                        const std::size_t n =
                            makeDeflatePiece(piece.data(), piece.size() - deflatePieceTail);
                        ASSERT_GT(n, 0u);
                        EXPECT_LE(n, piece.size());
                        piece.resize(n);
                    }
                    whole.insert(whole.end(), part.begin(), part.end());
                    joined.insert(joined.end(), piece.begin(), piece.end());
                }
                EXPECT_EQ(inflated(joined, whole.size()), whole);
            }
        }
    }
    // Shows that the inputs covered all eight cases; changing kinds, sizes or levels can lose one.
    EXPECT_EQ(endBits.size(), 8u) << "every end position within a byte";
}

TEST(DeflatePieceTest, MalformedOrTruncatedStreamsAreRefused) {
    Compressor compressor(libdeflate_alloc_compressor(6));
    const Bytes piece = deflated(compressor.get(), content("words", 20000, 3));
    DeflateStreamEnd end;
    // From nothing at all to just the last byte missing, which still holds bits of the stream.
    for (const std::size_t cut :
         {std::size_t{0}, std::size_t{1}, piece.size() / 2, piece.size() - 1}) {
        EXPECT_FALSE(findDeflateStreamEnd(piece.data(), cut, end)) << "cut at " << cut;
    }
    // 0x07 is binary 111: the lowest bit marks the final block and the next two give type 3, which
    // deflate reserves.
    const Bytes reservedType = {0x07, 0x00}; // final block of type 3
    EXPECT_FALSE(findDeflateStreamEnd(reservedType.data(), reservedType.size(), end));
    // 0x01 starts a final stored block with LEN 5, whose complement would be 0xFFFA, but NLEN is
    // 0. A refusal shows as a returned length of 0.
    Bytes badStored = {0x01, 0x05, 0x00, 0x00, 0x00}; // NLEN not the complement of LEN
    EXPECT_EQ(makeDeflatePiece(badStored.data(), badStored.size()), 0u);
}

} // namespace
