/*
 * Holds a separate set of encoding buffers and one libdeflate compressor for each thread, so that
 * successive images can reuse them. reserve readies the row and band buffers before work, trim
 * drops them afterwards if they hold too much, and release gives up everything, compressor
 * included.
 */
#include "imaging/encoders/PngScratch.h"

#include <libdeflate.h>

namespace Gdiplus::Encoders {
PngScratch& PngScratch::forThisThread() {
    thread_local PngScratch scratch;
    return scratch;
}

PngScratch::~PngScratch() {
    if (compressor_ != nullptr) {
        libdeflate_free_compressor(compressor_);
    }
}

libdeflate_compressor* PngScratch::compressor() {
    // Allocated on first use, then kept. libdeflate returns null when allocation fails, so callers
    // must check; the next call tries again.
    if (compressor_ == nullptr) {
        compressor_ = libdeflate_alloc_compressor(compressionLevel);
    }
    return compressor_;
}

bool PngScratch::reserve(std::size_t rowBytes, std::size_t bandCount, std::size_t filteredBytes,
                         std::size_t compressedBytes) {
    if (!rowA.reserve(rowBytes) || !rowB.reserve(rowBytes)) {
        return false;
    }
    // Never shrinks here: asking for 2 bands after 8 leaves the other 6 and their buffers in
    // place.
    if (bands.size() < bandCount) {
        bands.resize(bandCount);
    }
    for (std::size_t i = 0; i < bandCount; ++i) {
        if (!bands[i].filtered.reserve(filteredBytes) ||
            !bands[i].compressed.reserve(compressedBytes)) {
            return false;
        }
    }
    return true;
}

std::size_t PngScratch::heldBytes() const {
    std::size_t held = rowA.capacity() + rowB.capacity() + job.rowA.capacity() +
                       job.rowB.capacity() + job.filtered.capacity();
    for (const Band& b : bands) {
        held += b.filtered.capacity() + b.compressed.capacity();
    }
    return held;
}

void PngScratch::trim() {
    // Goes first, so that job rows released here no longer count towards the total below.
    job.trim();
    if (heldBytes() > retainedBytes) {
        rowA.release();
        rowB.release();
        bands.clear();
    }
}

void PngScratch::release() {
    job.rowA.release();
    job.rowB.release();
    job.filtered.release();
    rowA.release();
    rowB.release();
    bands.clear();
    if (compressor_ != nullptr) {
        libdeflate_free_compressor(compressor_);
        // Lets compressor() allocate afresh and keeps the destructor from freeing twice.
        compressor_ = nullptr;
    }
}

bool PngScratch::JobRows::reserve(std::size_t rowBytes, std::size_t filteredBytes) {
    return rowA.reserve(rowBytes) && rowB.reserve(rowBytes) && filtered.reserve(filteredBytes);
}

void PngScratch::JobRows::trim() {
    // Judged by their sum; a total of exactly jobRetainedBytes is kept.
    if (rowA.capacity() + rowB.capacity() + filtered.capacity() > jobRetainedBytes) {
        rowA.release();
        rowB.release();
        filtered.release();
    }
}

} // namespace Gdiplus::Encoders
