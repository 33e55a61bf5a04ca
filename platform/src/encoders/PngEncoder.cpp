// PNG, written chunk by chunk here and compressed with libdeflate: 24-bit
// colour → 8-bit RGB; formats with alpha → 8-bit RGBA with straight alpha
// (premultiplied input is un-premultiplied by the lock); indexed → palette of
// the same bit depth with tRNS for entries whose alpha is below 255;
// resolution as pHYs in pixels per metre. No gAMA, sRGB or other ancillary
// chunks. Encoder parameters are ignored (the bit depth always follows the
// pixel format, whatever EncoderColorDepth asks).
//
// The whole filtered image goes to libdeflate in one call (it has no
// streaming interface); the buffers it needs stay with the thread for the
// next image (see PngScratch.h), so that a document's pages do not fault in
// fresh memory each time.

#include "FormatEncoders.h"
#include "LockedRows.h"
#include "PngRowFilter.h"
#include "PngScratch.h"
#include "RowOps.h"
#include "StreamSink.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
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

Status writePalette(StreamSink& sink, const SourceImage& image) {
    std::vector<ARGB> entries;
    if (Status s = readPalette(image, entries); s != Ok) {
        return s;
    }
    std::vector<BYTE> plte;
    std::vector<BYTE> trns;
    std::size_t trnsCount = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ARGB c = entries[i];
        plte.push_back(static_cast<BYTE>(c >> 16)); // red
        plte.push_back(static_cast<BYTE>(c >> 8));  // green
        plte.push_back(static_cast<BYTE>(c));       // blue
        trns.push_back(static_cast<BYTE>(c >> 24)); // alpha
        if ((c >> 24) != 0xFFu) {
            trnsCount = i + 1;
        }
    }
    writeChunk(sink, "PLTE", plte.data(), plte.size());
    // Entries past the last translucent one are opaque and left out.
    return trnsCount > 0 ? writeChunk(sink, "tRNS", trns.data(), trnsCount) : sink.status();
}

Status writeDensity(StreamSink& sink, const SourceImage& image) {
    std::array<BYTE, 9> phys{};
    putBigEndian32(phys.data(), pixelsPerMetre(image.dpiX));     // pixels per unit, x
    putBigEndian32(phys.data() + 4, pixelsPerMetre(image.dpiY)); // pixels per unit, y
    phys[8] = 1;                                                 // unit: metre
    return writeChunk(sink, "pHYs", phys.data(), phys.size());
}

// Fills scratch.filtered with every row behind its filter type byte.
Status filterImage(const SourceImage& image, const PngLayout& layout, std::size_t rowBytes,
                   PngScratch& scratch) {
    LockedRows rows(image, layout.lockFormat);
    const std::size_t bytesPerPixel = std::max(layout.bitsPerPixel / 8u, 1u);
    BYTE* out = scratch.filtered.data();
    BYTE* current = scratch.rowA.data();
    BYTE* previous = scratch.rowB.data();
    for (UINT y = 0; y < image.height; ++y) {
        const BYTE* src = rows.row(y);
        if (src == nullptr) {
            return rows.status();
        }
        switch (layout.colourType) {
        case colourRgb:
            bgrxToRgb(src, current, image.width);
            break;
        case colourRgba:
            bgraToRgba(src, current, image.width);
            break;
        default:
            // Packed indices as the lock gives them; copied, because the lock's
            // band may be gone when the next row needs this one.
            std::memcpy(current, src, rowBytes);
            break;
        }
        filterPngRow(current, y == 0 ? nullptr : previous, rowBytes, bytesPerPixel, out);
        out += rowBytes + 1;
        std::swap(current, previous);
    }
    return Ok;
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

} // namespace

Status encodePng(const SourceImage& image, IStream* stream, const EncoderParameters*) {
    if (image.width > pngMaxSide || image.height > pngMaxSide || image.width > maxSide ||
        image.height > maxSide) {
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
    const std::size_t filteredBytes = (rowBytes + 1) * std::size_t{image.height};

    PngScratch& scratch = PngScratch::forThisThread();
    const PngScratch::Lease lease(scratch);
    libdeflate_compressor* compressor = scratch.compressor();
    if (compressor == nullptr) {
        return OutOfMemory;
    }
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor, filteredBytes);
    if (!scratch.reserve(rowBytes, filteredBytes, bound)) {
        return OutOfMemory;
    }

    // Nothing reaches the stream before the pixels are read: a busy image
    // fails with the stream untouched.
    if (Status s = filterImage(image, layout, rowBytes, scratch); s != Ok) {
        return s;
    }
    const std::size_t compressedBytes = libdeflate_zlib_compress(
        compressor, scratch.filtered.data(), filteredBytes, scratch.compressed.data(), bound);
    if (compressedBytes == 0) {
        return GenericError;
    }

    StreamSink sink(stream);
    writeHeader(sink, image, layout);
    if (layout.colourType == colourPalette) {
        if (Status s = writePalette(sink, image); s != Ok) {
            return s;
        }
    }
    writeDensity(sink, image);
    writeImageData(sink, scratch.compressed.data(), compressedBytes);
    writeChunk(sink, "IEND", nullptr, 0);
    return sink.flush();
}

} // namespace Gdiplus::Encoders
