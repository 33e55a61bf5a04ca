#pragma once
// The working memory of the PNG encoder, one per thread: the libdeflate
// compressor (its hash tables are some hundreds of kilobytes), two unfiltered
// rows, bands of filtered rows and their compressed pieces, and the rows of
// the band that this thread is filtering and compressing for a save on any
// thread.
//
// A save that compresses its bands alone gives everything back when it ends:
// between two saves the thread draws the next page, and memory kept for the
// encoder would add to that page's peak. Measured on rendered documents, the
// fresh compressor and bands cost 0.04 % more instructions and a few page
// faults per page. A save that shares its bands with helper threads keeps
// them for the next one (a document's pages are mostly of one size, so
// after the first page nothing is allocated or faulted in again), up to
// retainedBytes in all, so that one huge image does not pin its memory for
// the life of the thread.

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
    // Sizes the buffers (rows of rowBytes; bands slots of a filtered band,
    // none where filteredBytes is 0, and its compressed piece each); false
    // when out of memory.
    bool reserve(std::size_t rowBytes, std::size_t bands, std::size_t filteredBytes,
                 std::size_t compressedBytes);

    // Bytes of buffers held, the compressor aside.
    std::size_t heldBytes() const;
    bool holdsCompressor() const { return compressor_ != nullptr; }

    // When an encode ends, whatever its outcome: releases everything, or
    // only oversized buffers when keep is set.
    class Lease {
    public:
        Lease(PngScratch& scratch, bool keep) : scratch_(scratch), keep_(keep) {}
        ~Lease() {
            if (keep_) {
                scratch_.trim();
            } else {
                scratch_.release();
            }
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

    private:
        PngScratch& scratch_;
        bool keep_;
    };

    // One band on its way: its filtered rows (where the saving thread
    // filters them) and their compressed piece. Several when helpers
    // compress bands while the next ones are filtered.
    struct Band {
        ScratchBuffer filtered;
        // Sized for libdeflate's bound of a band; only the pages the output
        // reaches are ever touched.
        ScratchBuffer compressed;
    };

    // A band that is filtered where it is compressed needs its rows only
    // while its thread works on it: they belong to the thread, not to the
    // band, so that the bands waiting in a save hold only their pieces.
    // Kept up to jobRetainedBytes.
    struct JobRows {
        ScratchBuffer rowA;
        ScratchBuffer rowB;
        ScratchBuffer filtered;
        bool reserve(std::size_t rowBytes, std::size_t filteredBytes);
        void trim();
    };
    static constexpr std::size_t jobRetainedBytes = std::size_t{4} << 20;

    ScratchBuffer rowA;
    ScratchBuffer rowB;
    std::vector<Band> bands;
    JobRows job;

private:
    void trim();
    void release();

    libdeflate_compressor* compressor_ = nullptr;
};

} // namespace Gdiplus::Encoders
