#pragma once
// Joining separately compressed raw deflate streams (RFC 1951) into one.
// libdeflate compresses a whole buffer into a complete stream whose last
// block is marked final, and it cannot continue a stream; PNG wants one zlib
// stream for all its image data. A complete stream becomes a piece that a
// next one may follow once its final flag is cleared and an empty stored
// block ends it on a byte boundary (what zlib's sync flush writes). libdeflate
// does not say where its last block starts or at which bit the stream ends,
// so the stream is scanned block by block; the scan decodes every symbol but
// copies nothing, and costs a small fraction of the compression.

#include "platform/WinTypes.h"

#include <cstddef>

namespace Gdiplus::Encoders {

// Bytes a piece may grow by in makeDeflatePiece.
inline constexpr std::size_t deflatePieceTail = 5;

struct DeflateStreamEnd {
    std::size_t finalBlockBit = 0; // bit offset of the final block's header
    std::size_t endBit = 0;        // bit offset just past the final block
};

// Scans the complete raw deflate stream in data[0, size); false when it is
// malformed or ends before its final block does.
bool findDeflateStreamEnd(const BYTE* data, std::size_t size, DeflateStreamEnd& end);

// Turns the complete stream in data[0, size) into a non-final piece ending on
// a byte boundary, in place; data must hold size + deflatePieceTail bytes.
// Returns the piece's size, or 0 when the stream is malformed.
std::size_t makeDeflatePiece(BYTE* data, std::size_t size);

} // namespace Gdiplus::Encoders
