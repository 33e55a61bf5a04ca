/*
 * Keeps one set of row, filter and compression buffers and a libdeflate compressor per thread, so
 * that successive encodes on a thread reuse them; trim gives the buffers back once together they
 * hold more than retainedBytes.
 */
#include "PngScratch.h"

#include <libdeflate.h>

#include <new>
#include <stdexcept>

namespace Gdiplus::Encoders {
namespace {

// Grows v to size without value-initialising more than the new part; false
// when out of memory.
bool sizeTo(std::vector<BYTE>& v, std::size_t size) {
    try {
        v.resize(size);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

} // namespace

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
    if (compressor_ == nullptr) {
        // Made on first use and then kept; when the allocation fails the caller gets null and the
        // next call tries again.
        compressor_ = libdeflate_alloc_compressor(compressionLevel);
    }
    return compressor_;
}

bool PngScratch::reserve(std::size_t rowBytes, std::size_t filteredBytes,
                         std::size_t compressedBytes) {
    // Stops at the first failure, with the earlier buffers already resized.
    return sizeTo(rowA, rowBytes) && sizeTo(rowB, rowBytes) && sizeTo(filtered, filteredBytes) &&
           sizeTo(compressed, compressedBytes);
}

void PngScratch::trim() {
    const std::size_t held =
        rowA.capacity() + rowB.capacity() + filtered.capacity() + compressed.capacity();
    if (held > retainedBytes) {
        for (std::vector<BYTE>* v : {&rowA, &rowB, &filtered, &compressed}) {
            // Swapping with an empty temporary frees the storage, which clear() would keep.
            std::vector<BYTE>().swap(*v);
        }
    }
}

} // namespace Gdiplus::Encoders
