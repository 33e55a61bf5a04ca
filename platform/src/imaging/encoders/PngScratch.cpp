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
    if (compressor_ == nullptr) {
        compressor_ = libdeflate_alloc_compressor(compressionLevel);
    }
    return compressor_;
}

bool PngScratch::reserve(std::size_t rowBytes, std::size_t filteredBytes,
                         std::size_t compressedBytes) {
    return rowA.reserve(rowBytes) && rowB.reserve(rowBytes) && filtered.reserve(filteredBytes) &&
           compressed.reserve(compressedBytes);
}

void PngScratch::trim() {
    const std::size_t held =
        rowA.capacity() + rowB.capacity() + filtered.capacity() + compressed.capacity();
    if (held > retainedBytes) {
        for (ScratchBuffer* b : {&rowA, &rowB, &filtered, &compressed}) {
            b->release();
        }
    }
}

} // namespace Gdiplus::Encoders
