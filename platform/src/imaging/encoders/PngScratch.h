#pragma once
// The working memory of the PNG encoder, one per thread and kept from one
// image to the next: the libdeflate compressor (its hash tables are some
// hundreds of kilobytes), two unfiltered rows, bands of filtered rows and their
// compressed pieces. A document's pages are mostly of one size, so after the
// first page nothing is allocated or faulted in again. Buffers beyond
// retainedBytes in all are released when the image is done, so that one
// huge image does not pin its memory for the life of the thread.

#include "imaging/encoders/ScratchBuffer.h"

#include <cstddef>
#include <vector>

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
    // Sizes the buffers (rows of rowBytes; bands slots of a filtered band
    // and its compressed piece each); false when out of memory.
    bool reserve(std::size_t rowBytes, std::size_t bands, std::size_t filteredBytes,
                 std::size_t compressedBytes);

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

    // One band on its way: its filtered rows and their compressed piece.
    // Several when helpers compress bands while the next ones are filtered.
    struct Band {
        // Its two unfiltered rows where the band is filtered on its own.
        ScratchBuffer rowA;
        ScratchBuffer rowB;
        ScratchBuffer filtered;
        // Sized for libdeflate's bound of a band; only the pages the output
        // reaches are ever touched.
        ScratchBuffer compressed;
    };

    ScratchBuffer rowA;
    ScratchBuffer rowB;
    std::vector<Band> bands;

private:
    void trim();

    libdeflate_compressor* compressor_ = nullptr;
};

} // namespace Gdiplus::Encoders
