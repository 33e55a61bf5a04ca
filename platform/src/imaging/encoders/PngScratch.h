#pragma once
// The working memory of the PNG encoder, one per thread and kept from one
// image to the next: the libdeflate compressor (its hash tables are some
// hundreds of kilobytes), two unfiltered rows, a band of filtered rows and its
// compressed piece. A document's pages are mostly of one size, so after the
// first page nothing is allocated or faulted in again. Buffers beyond
// retainedBytes in all are released when the image is done, so that one
// huge image does not pin its memory for the life of the thread.

#include "imaging/encoders/ScratchBuffer.h"

#include <cstddef>

struct libdeflate_compressor;

namespace Gdiplus::Encoders {

class PngScratch {
public:
    // Fixed compression level (libdeflate 1–12). 6 writes files of the size
    // zlib's level 9 writes, at about twice zlib's level-6 speed.
    static constexpr int compressionLevel = 6;
    static constexpr std::size_t retainedBytes = std::size_t{192} << 20;

    static PngScratch& forThisThread();

    PngScratch() = default;
    ~PngScratch();
    PngScratch(const PngScratch&) = delete;
    PngScratch& operator=(const PngScratch&) = delete;

    // Made on first use; null when out of memory.
    libdeflate_compressor* compressor();
    // Sizes the buffers (rows of rowBytes, filtered band, compressed piece);
    // false when out of memory.
    bool reserve(std::size_t rowBytes, std::size_t filteredBytes, std::size_t compressedBytes);

    // Releases oversized buffers when an encode ends, whatever its outcome.
    class Lease {
    public:
        explicit Lease(PngScratch& scratch) : scratch_(scratch) {}
        ~Lease() { scratch_.trim(); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

    private:
        PngScratch& scratch_;
    };

    ScratchBuffer rowA;
    ScratchBuffer rowB;
    ScratchBuffer filtered;
    // Sized for libdeflate's bound of a band; only the pages the output
    // reaches are ever touched.
    ScratchBuffer compressed;

private:
    void trim();

    libdeflate_compressor* compressor_ = nullptr;
};

} // namespace Gdiplus::Encoders
