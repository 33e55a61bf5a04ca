// PNG, written chunk by chunk here and compressed with libdeflate: 24-bit
// colour → 8-bit RGB; formats with alpha → 8-bit RGBA with straight alpha
// (premultiplied input is un-premultiplied by the lock); indexed → palette of
// the same bit depth with tRNS for entries whose alpha is below 255;
// resolution as pHYs in pixels per metre. No gAMA, sRGB or other ancillary
// chunks. Encoder parameters are ignored (the bit depth always follows the
// pixel format, whatever EncoderColorDepth asks).
//
// Rows are filtered and compressed in bands of about bandBytes: libdeflate
// compresses a whole buffer at a time, and a page filtered whole would add
// three quarters of the page's own memory. Each band is its own deflate
// stream, joined to the next as a piece of the one zlib stream PNG wants
// (DeflatePiece.h); a band restarts the compressor's window, which makes
// rendered pages about 1 % larger than one whole-image stream at this band
// size (0.3 % at 1 MiB, which holds 2 MB more). The buffers belong to the
// thread (see PngScratch.h for how long they are kept).

#include "imaging/GpBitmap.h"
#include "imaging/encoders/DeflatePiece.h"
#include "imaging/encoders/FormatEncoders.h"
#include "imaging/encoders/HelperThreads.h"
#include "imaging/encoders/LockedRows.h"
#include "imaging/encoders/PngRowFilter.h"
#include "imaging/encoders/PngScratch.h"
#include "imaging/encoders/RowOps.h"
#include "imaging/encoders/StreamSink.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace Gdiplus::Encoders {
namespace {

// IHDR colour types (ISO/IEC 15948 §11.2.2).
constexpr BYTE colourRgb = 2;
constexpr BYTE colourPalette = 3;
constexpr BYTE colourRgba = 6;

// Largest width or height the format stores (2^31 - 1).
constexpr UINT pngMaxSide = 0x7FFFFFFFu;

// IDAT chunks of at most this many bytes.
constexpr std::size_t idatBytes = std::size_t{1} << 20;

// Filtered bytes compressed at a time (whole rows, at least one).
constexpr std::size_t bandBytes = std::size_t{256} << 10;

// zlib header (RFC 1950 §2.2): deflate with a 32 KiB window, default level,
// no preset dictionary; 0x789C is a multiple of 31 as the check requires.
constexpr BYTE zlibHeader[2] = {0x78, 0x9C};
constexpr std::size_t adlerBytes = 4;

struct PngLayout {
    PixelFormat lockFormat;
    BYTE colourType;
    BYTE bitDepth;
    unsigned bitsPerPixel; // as stored in the file
};

PngLayout layoutFor(PixelFormat format) {
    switch (format) {
    case PixelFormat1bppIndexed:
        return {format, colourPalette, 1, 1};
    case PixelFormat4bppIndexed:
        return {format, colourPalette, 4, 4};
    case PixelFormat8bppIndexed:
        return {format, colourPalette, 8, 8};
    default:
        if (IsAlphaPixelFormat(format)) {
            return {PixelFormat32bppARGB, colourRgba, 8, 32};
        }
        // Read as 32bppRGB, the layer's own store of 24-bit pages (a view, not
        // a converted copy); the fourth byte is dropped.
        return {PixelFormat32bppRGB, colourRgb, 8, 24};
    }
}

void putBigEndian32(BYTE* p, std::uint32_t v) {
    p[0] = static_cast<BYTE>(v >> 24);
    p[1] = static_cast<BYTE>(v >> 16);
    p[2] = static_cast<BYTE>(v >> 8);
    p[3] = static_cast<BYTE>(v);
}

// One chunk: length, type, data, CRC of type and data.
Status writeChunk(StreamSink& sink, const char (&type)[5], const BYTE* data, std::size_t size) {
    std::array<BYTE, 8> head{};
    putBigEndian32(head.data(), static_cast<std::uint32_t>(size));
    std::memcpy(head.data() + 4, type, 4);
    std::uint32_t crc = libdeflate_crc32(0, head.data() + 4, 4);
    crc = libdeflate_crc32(crc, data, size);
    std::array<BYTE, 4> tail{};
    putBigEndian32(tail.data(), crc);
    sink.write(head.data(), head.size());
    if (size > 0) {
        sink.write(data, size);
    }
    return sink.write(tail.data(), tail.size());
}

Status writeHeader(StreamSink& sink, const SourceImage& image, const PngLayout& layout) {
    static constexpr BYTE signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    sink.write(signature, sizeof signature);
    std::array<BYTE, 13> ihdr{};
    putBigEndian32(ihdr.data(), image.width);      // width
    putBigEndian32(ihdr.data() + 4, image.height); // height
    ihdr[8] = layout.bitDepth;                     // bit depth
    ihdr[9] = layout.colourType;                   // colour type
    ihdr[10] = 0;                                  // compression: deflate
    ihdr[11] = 0;                                  // filter method: adaptive
    ihdr[12] = 0;                                  // interlace: none
    return writeChunk(sink, "IHDR", ihdr.data(), ihdr.size());
}

// PLTE and tRNS data; read before the rows are locked, as the palette of a
// locked bitmap cannot be read.
struct PaletteChunks {
    std::vector<BYTE> plte;
    std::vector<BYTE> trns;
};

Status readPaletteChunks(const SourceImage& image, PaletteChunks& chunks) {
    std::vector<ARGB> entries;
    if (Status s = readPalette(image, entries); s != Ok) {
        return s;
    }
    std::size_t trnsCount = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ARGB c = entries[i];
        chunks.plte.push_back(static_cast<BYTE>(c >> 16)); // red
        chunks.plte.push_back(static_cast<BYTE>(c >> 8));  // green
        chunks.plte.push_back(static_cast<BYTE>(c));       // blue
        chunks.trns.push_back(static_cast<BYTE>(c >> 24)); // alpha
        if ((c >> 24) != 0xFFu) {
            trnsCount = i + 1;
        }
    }
    // Entries past the last translucent one are opaque and left out.
    chunks.trns.resize(trnsCount);
    return Ok;
}

Status writePalette(StreamSink& sink, const PaletteChunks& chunks) {
    writeChunk(sink, "PLTE", chunks.plte.data(), chunks.plte.size());
    return chunks.trns.empty() ? sink.status()
                               : writeChunk(sink, "tRNS", chunks.trns.data(), chunks.trns.size());
}

Status writeDensity(StreamSink& sink, const SourceImage& image) {
    std::array<BYTE, 9> phys{};
    putBigEndian32(phys.data(), pixelsPerMetre(image.dpiX));     // pixels per unit, x
    putBigEndian32(phys.data() + 4, pixelsPerMetre(image.dpiY)); // pixels per unit, y
    phys[8] = 1;                                                 // unit: metre
    return writeChunk(sink, "pHYs", phys.data(), phys.size());
}

// One row in the stored layout: RGB or RGBA bytes from the lock's B,G,R(,x|A)
// pixels, packed indices as they are.
void storedRow(BYTE colourType, const BYTE* src, BYTE* dst, UINT width, std::size_t rowBytes) {
    switch (colourType) {
    case colourRgb:
        bgrxToRgb(src, dst, width);
        break;
    case colourRgba:
        bgraToRgba(src, dst, width);
        break;
    default:
        // Copied, because the lock's band may be gone when the next row
        // needs this one.
        std::memcpy(dst, src, rowBytes);
        break;
    }
}

// Rows [y, y + count) of rows in the stored layout, filtered behind their
// filter type bytes into out; current and previous are row buffers, and
// previous holds row y - 1 in the stored layout unless y is 0. Returns false
// when a row cannot be read.
template <class RowAt>
bool filterRows(RowAt&& rowAt, const PngLayout& layout, UINT width, std::size_t rowBytes, UINT y,
                UINT count, BYTE*& current, BYTE*& previous, BYTE* out) {
    const std::size_t bytesPerPixel = std::max(layout.bitsPerPixel / 8u, 1u);
    for (const UINT end = y + count; y < end; ++y) {
        const BYTE* src = rowAt(y);
        if (src == nullptr) {
            return false;
        }
        storedRow(layout.colourType, src, current, width, rowBytes);
        filterPngRow(current, y == 0 ? nullptr : previous, rowBytes, bytesPerPixel, out);
        out += rowBytes + 1;
        std::swap(current, previous);
    }
    return true;
}

// The image's rows read in order through band locks, filtered a band at a
// time on the saving thread.
class FilteredRows {
public:
    FilteredRows(const SourceImage& image, const PngLayout& layout, std::size_t rowBytes,
                 PngScratch& scratch)
        : rows_(image, layout.lockFormat), layout_(layout), width_(image.width),
          rowBytes_(rowBytes), current_(scratch.rowA.data()), previous_(scratch.rowB.data()) {}

    // Writes rows [next, next + count) behind their filter type bytes to out.
    Status next(UINT count, BYTE* out) {
        const bool ok = filterRows([this](UINT y) { return rows_.row(y); }, layout_, width_,
                                   rowBytes_, y_, count, current_, previous_, out);
        y_ += count;
        return ok ? Ok : rows_.status();
    }

private:
    LockedRows rows_;
    PngLayout layout_;
    UINT width_;
    std::size_t rowBytes_;
    BYTE* current_;
    BYTE* previous_;
    UINT y_ = 0;
};

// The whole image locked once where the lock is a view of the bitmap's own
// memory (its store is the lock format), so that any thread may read any
// row while the lock is held; empty otherwise, where a lock would copy the
// whole image.
class ViewedRows {
public:
    ViewedRows(const SourceImage& image, PixelFormat lockFormat, bool wanted)
        : bitmap_(image.bitmap) {
        if (!wanted || detail::BitmapImpl::from(image.bitmap)->storeFormat() != lockFormat) {
            return;
        }
        const Rect rect(0, 0, static_cast<INT>(image.width), static_cast<INT>(image.height));
        locked_ = GdipBitmapLockBits(bitmap_, &rect, ImageLockModeRead, lockFormat, &data_) == Ok;
    }
    ~ViewedRows() {
        if (locked_) {
            GdipBitmapUnlockBits(bitmap_, &data_);
        }
    }
    ViewedRows(const ViewedRows&) = delete;
    ViewedRows& operator=(const ViewedRows&) = delete;

    bool viewed() const { return locked_; }
    const BYTE* row(UINT y) const {
        return static_cast<const BYTE*>(data_.Scan0) +
               static_cast<std::ptrdiff_t>(y) * static_cast<std::ptrdiff_t>(data_.Stride);
    }

private:
    GpBitmap* bitmap_;
    BitmapData data_{};
    bool locked_ = false;
};

// Adler-32 of two parts joined, from the checksum of each (RFC 1950 §8.2:
// the sums of the second part shift by the first part's byte sum).
std::uint32_t adlerJoined(std::uint32_t first, std::uint32_t second, std::size_t secondBytes) {
    constexpr std::uint32_t base = 65521;
    const std::uint32_t n = static_cast<std::uint32_t>(secondBytes % base);
    const std::uint32_t a1 = first & 0xFFFFu;
    const std::uint32_t b1 = first >> 16;
    const std::uint32_t a2 = second & 0xFFFFu;
    const std::uint32_t b2 = second >> 16;
    const std::uint32_t a = (a1 + a2 + base - 1) % base;
    const std::uint32_t b = static_cast<std::uint32_t>(
        (std::uint64_t{b1} + b2 + std::uint64_t{n} * ((a1 + base - 1) % base)) % base);
    return b << 16 | a;
}

Status writeImageData(StreamSink& sink, const BYTE* data, std::size_t size) {
    for (std::size_t at = 0; at < size; at += idatBytes) {
        if (Status s = writeChunk(sink, "IDAT", data + at, std::min(idatBytes, size - at));
            s != Ok) {
            return s;
        }
    }
    return sink.status();
}

// One band's rows compressed into a piece of the zlib stream: the zlib
// header before the first, the final block and room for the checksum in the
// last, and the Adler-32 of the band's filtered bytes. Rows of a viewed
// image are filtered here too; otherwise the saving thread has filtered
// them already. Any thread may run it, with its own compressor.
class BandJob final : public HelperJob {
public:
    struct Rows {
        const ViewedRows* view = nullptr; // rows to filter here, or null
        const PngLayout* layout = nullptr;
        UINT width = 0;
        std::size_t rowBytes = 0;
        UINT y = 0;
        UINT count = 0;
    };

    void set(const Rows& rows, PngScratch::Band& buffers, std::size_t bytes, std::size_t bound,
             bool first, bool last) {
        rows_ = rows;
        buffers_ = &buffers;
        bytes_ = bytes;
        bound_ = bound;
        first_ = first;
        last_ = last;
        size_ = 0;
        status_ = Ok;
    }

    void run() override {
        PngScratch& own = PngScratch::forThisThread();
        BYTE* filtered = buffers_->filtered.data();
        if (rows_.view != nullptr) {
            if (!own.job.reserve(rows_.rowBytes, bytes_)) {
                status_ = OutOfMemory;
                return;
            }
            filtered = own.job.filtered.data();
            BYTE* current = own.job.rowA.data();
            BYTE* previous = own.job.rowB.data();
            const ViewedRows& view = *rows_.view;
            if (rows_.y > 0) {
                storedRow(rows_.layout->colourType, view.row(rows_.y - 1), previous, rows_.width,
                          rows_.rowBytes);
            }
            filterRows([&view](UINT y) { return view.row(y); }, *rows_.layout, rows_.width,
                       rows_.rowBytes, rows_.y, rows_.count, current, previous, filtered);
        }
        adler_ = libdeflate_adler32(1, filtered, bytes_);
        libdeflate_compressor* compressor = own.compressor();
        if (compressor == nullptr) {
            status_ = OutOfMemory;
            return;
        }
        BYTE* piece = buffers_->compressed.data();
        std::size_t size = 0;
        if (first_) {
            std::memcpy(piece, zlibHeader, sizeof zlibHeader);
            size = sizeof zlibHeader;
        }
        const std::size_t deflated =
            libdeflate_deflate_compress(compressor, filtered, bytes_, piece + size, bound_);
        const std::size_t joined = last_ ? deflated : makeDeflatePiece(piece + size, deflated);
        own.job.trim();
        if (deflated == 0 || joined == 0) {
            status_ = GenericError;
            return;
        }
        size_ = size + joined;
    }

    BYTE* piece() const { return buffers_->compressed.data(); }
    std::size_t size() const { return size_; }
    std::size_t bytes() const { return bytes_; }
    std::uint32_t adler() const { return adler_; }
    bool last() const { return last_; }
    Status status() const { return status_; }

private:
    Rows rows_;
    PngScratch::Band* buffers_ = nullptr;
    std::size_t bytes_ = 0;
    std::size_t bound_ = 0;
    bool first_ = false;
    bool last_ = false;
    std::size_t size_ = 0;
    std::uint32_t adler_ = 1;
    Status status_ = Ok;
};

// The bands in flight: each slot's job, run at once without helpers or
// queued to them; whatever way an encode ends, no queued job outlives the
// buffers it works on.
class BandsInFlight {
public:
    BandsInFlight(std::size_t slots, HelperThreads* helpers) : jobs_(slots), helpers_(helpers) {}
    ~BandsInFlight() {
        if (helpers_ != nullptr) {
            for (BandJob& job : jobs_) {
                helpers_->wait(job);
            }
        }
    }
    BandsInFlight(const BandsInFlight&) = delete;
    BandsInFlight& operator=(const BandsInFlight&) = delete;

    BandJob& slot(std::size_t band) { return jobs_[band % jobs_.size()]; }
    void start(BandJob& job) {
        if (helpers_ != nullptr) {
            helpers_->submit(job);
        } else {
            job.run();
        }
    }
    void finish(BandJob& job) {
        if (helpers_ != nullptr) {
            helpers_->wait(job);
        }
    }

private:
    std::vector<BandJob> jobs_;
    HelperThreads* helpers_;
};

} // namespace

Status encodePng(const SourceImage& image, IStream* stream, const EncoderParameters*) {
    if (image.width > pngMaxSide || image.height > pngMaxSide || image.width > kMaxSide ||
        image.height > kMaxSide) {
        return ValueOverflow;
    }
    const PngLayout layout = layoutFor(image.format);
    const std::size_t rowBytes = rowBytesChecked(image.width, layout.bitsPerPixel);
    // rowBytes is at most 4 × 2^20; the product fits 64 bits without a check,
    // but not every 32-bit size_t.
    if (rowBytes == 0 ||
        image.height > (std::numeric_limits<std::size_t>::max() - 64) / (rowBytes + 1)) {
        return ValueOverflow;
    }
    const UINT bandRows =
        static_cast<UINT>(std::clamp<std::size_t>(bandBytes / (rowBytes + 1), 1, image.height));
    const std::size_t bandFilteredBytes = (rowBytes + 1) * bandRows;
    const std::size_t bandCount = (std::size_t{image.height} + bandRows - 1) / bandRows;
    // Bands are cut by row count alone and each is compressed on its own, so
    // the bytes are the same whichever thread compresses which band. With
    // helpers, one band more than threads is in flight (when the image has
    // that many), so that every thread has a band while the oldest is
    // written; each holds its piece.
    // The threads are the process's own helpers as the setting allows, or
    // the saving thread and the lent threads idle as the save starts,
    // whichever are more.
    const unsigned own = encoderThreads();
    const unsigned lent = HelperThreads::process().idleLent();
    const auto threads =
        static_cast<unsigned>(std::min<std::size_t>(std::max(own, 1 + lent), bandCount));
    const std::size_t slots = threads > 1 ? std::min(std::size_t{threads} + 1, bandCount) : 1;

    PngScratch& scratch = PngScratch::forThisThread();
    const PngScratch::Lease lease(scratch, threads > 1);
    libdeflate_compressor* compressor = scratch.compressor();
    if (compressor == nullptr) {
        return OutOfMemory;
    }
    // A piece, behind the zlib header (first band) and before the checksum
    // (last band).
    const std::size_t bound = libdeflate_deflate_compress_bound(compressor, bandFilteredBytes);

    PaletteChunks palette;
    if (layout.colourType == colourPalette) {
        if (Status s = readPaletteChunks(image, palette); s != Ok) {
            return s;
        }
    }
    // With helpers and a viewed image, each band is filtered where it is
    // compressed; otherwise this thread filters every band in turn.
    const ViewedRows view(image, layout.lockFormat, threads > 1);
    // A viewed band's filtered rows live with the thread that compresses it,
    // so the slots keep only the pieces waiting to be written.
    if (!scratch.reserve(rowBytes, slots, view.viewed() ? 0 : bandFilteredBytes,
                         sizeof zlibHeader + bound + deflatePieceTail + adlerBytes)) {
        return OutOfMemory;
    }
    std::optional<FilteredRows> inOrder;
    if (!view.viewed()) {
        inOrder.emplace(image, layout, rowBytes, scratch);
    }
    StreamSink sink(stream);
    std::uint32_t adler = 1;
    bool headerWritten = false;
    const auto writeHeaders = [&] {
        writeHeader(sink, image, layout);
        if (layout.colourType == colourPalette) {
            writePalette(sink, palette);
        }
        writeDensity(sink, image);
        headerWritten = true;
    };
    BandsInFlight inFlight(slots, threads > 1 ? &HelperThreads::atLeast(own) : nullptr);
    // Waits for a band's piece and writes it, the checksum behind the last.
    const auto writePiece = [&](std::size_t band) {
        BandJob& job = inFlight.slot(band);
        inFlight.finish(job);
        if (job.status() != Ok) {
            return job.status();
        }
        if (!headerWritten) {
            writeHeaders();
        }
        adler = adlerJoined(adler, job.adler(), job.bytes());
        std::size_t size = job.size();
        if (job.last()) {
            putBigEndian32(job.piece() + size, adler);
            size += adlerBytes;
        }
        return writeImageData(sink, job.piece(), size);
    };
    UINT y = 0;
    for (std::size_t band = 0; band < bandCount; ++band) {
        if (band >= slots) {
            if (Status s = writePiece(band - slots); s != Ok) {
                return s;
            }
        }
        PngScratch::Band& buffers = scratch.bands[band % slots];
        const UINT count = std::min(bandRows, image.height - y);
        BandJob::Rows rows{&view, &layout, image.width, rowBytes, y, count};
        if (inOrder) {
            if (Status s = inOrder->next(count, buffers.filtered.data()); s != Ok) {
                return s;
            }
            rows.view = nullptr;
            if (band == 0) {
                // Nothing reaches the stream before the first band is read:
                // a busy image fails with the stream untouched.
                writeHeaders();
            }
        }
        BandJob& job = inFlight.slot(band);
        job.set(rows, buffers, (rowBytes + 1) * count, bound, band == 0, band + 1 == bandCount);
        inFlight.start(job);
        y += count;
    }
    for (std::size_t band = bandCount > slots ? bandCount - slots : 0; band < bandCount; ++band) {
        if (Status s = writePiece(band); s != Ok) {
            return s;
        }
    }
    writeChunk(sink, "IEND", nullptr, 0);
    return sink.flush();
}

} // namespace Gdiplus::Encoders
