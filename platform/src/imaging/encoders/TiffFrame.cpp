#include "imaging/encoders/TiffFrame.h"

#include "imaging/encoders/EncoderParams.h"
#include "imaging/encoders/HalftonePalette.h"
#include "imaging/encoders/IndexRows.h"
#include "imaging/encoders/RowOps.h"
#include "imaging/encoders/ScratchBuffer.h"
#include "imaging/encoders/TiffLzw.h"

#include <algorithm>
#include <array>
#include <vector>

namespace Gdiplus::Encoders {
namespace {

enum class Layout { Rgb, Rgba, Palette, Bilevel };

struct Plan {
    Layout layout = Layout::Rgb;
    unsigned indexBits = 8; // Palette and Bilevel
    IndexMapping mapping = IndexMapping::SourceIndices;
    std::vector<ARGB> palette;                  // Palette: the colour map
    std::optional<std::array<BYTE, 256>> remap; // source index → written index
};

bool isBilevelCompression(ULONG c) {
    return c == EncoderValueCompressionCCITT3 || c == EncoderValueCompressionCCITT4 ||
           c == EncoderValueCompressionRle;
}

std::uint16_t tiffCompression(ULONG c) {
    switch (c) {
    case EncoderValueCompressionCCITT3:
        return COMPRESSION_CCITTFAX3;
    case EncoderValueCompressionCCITT4:
        return COMPRESSION_CCITTFAX4;
    case EncoderValueCompressionRle:
        return COMPRESSION_CCITTRLE;
    case EncoderValueCompressionNone:
        return COMPRESSION_NONE;
    default:
        return COMPRESSION_LZW;
    }
}

void useStandardColours(Plan& plan) {
    const auto& halftone = halftonePalette();
    plan.palette.assign(halftone.begin(), halftone.begin() + 16);
}

Status planFrame(const SourceImage& image, const TiffSettings& settings, Plan& plan) {
    const bool indexed = IsIndexedPixelFormat(image.format);
    const ULONG depth = settings.colorDepth.value_or(0);
    if (isBilevelCompression(settings.compression) || depth == 1) {
        plan.layout = Layout::Bilevel;
        plan.indexBits = 1;
        plan.mapping = IndexMapping::Bilevel;
        return Ok;
    }
    if (depth == 24 || (depth == 0 && !indexed && !IsAlphaPixelFormat(image.format))) {
        plan.layout = Layout::Rgb;
        return Ok;
    }
    if (depth == 32 || (depth == 0 && !indexed)) {
        plan.layout = Layout::Rgba;
        return Ok;
    }
    plan.layout = Layout::Palette;
    plan.indexBits = depth == 0 ? GetPixelFormatSize(image.format) : depth;
    if (!indexed) {
        plan.mapping = depth == 8 ? IndexMapping::Halftone : IndexMapping::StandardColours;
        if (depth == 8) {
            plan.palette.assign(halftonePalette().begin(), halftonePalette().end());
        } else {
            useStandardColours(plan);
        }
        return Ok;
    }
    if (Status s = readPalette(image, plan.palette); s != Ok) {
        return s;
    }
    if (plan.palette.size() > (1u << plan.indexBits)) {
        // Only 8bpp → 4 bits gets here: map each entry to a standard colour.
        std::array<BYTE, 256> remap{};
        for (std::size_t i = 0; i < plan.palette.size(); ++i) {
            const ARGB c = plan.palette[i];
            remap[i] = nearestStandardColour((c >> 16) & 0xFFu, (c >> 8) & 0xFFu, c & 0xFFu);
        }
        plan.remap = remap;
        useStandardColours(plan);
    }
    return Ok;
}

// Rows of the frame in the written layout.
class FrameRows {
public:
    FrameRows(const SourceImage& image, const Plan& plan) : width_(image.width), plan_(plan) {
        const std::size_t bytes = plan.layout == Layout::Rgb ? 3u * std::size_t{image.width}
                                  : plan.layout == Layout::Rgba
                                      ? 4u * std::size_t{image.width}
                                      : rowBytesChecked(image.width, plan.indexBits);
        out_.resize(bytes);
        if (plan.layout == Layout::Rgb || plan.layout == Layout::Rgba) {
            // Colour rows are read as 32bppRGB: the layer stores 24-bit pages
            // so, and such a lock is a view of the pixels, not a converted copy.
            pixels_.emplace(image, plan.layout == Layout::Rgb ? PixelFormat32bppRGB
                                                              : PixelFormat32bppARGB);
        } else {
            indices_.emplace(image, plan.mapping, plan.remap ? &*plan.remap : nullptr);
        }
    }

    // Row y in the written layout, in the rows' own buffer; null on failure.
    BYTE* row(UINT y) { return rowInto(y, out_.data()) ? out_.data() : nullptr; }
    // Row y in the written layout into out (a whole row's bytes).
    bool rowInto(UINT y, BYTE* out) {
        if (pixels_) {
            const BYTE* src = pixels_->row(y);
            if (src == nullptr) {
                return false;
            }
            if (plan_.layout == Layout::Rgb) {
                bgrxToRgb(src, out, width_);
            } else {
                bgraToRgba(src, out, width_);
            }
            return true;
        }
        const BYTE* src = indices_->row(y);
        if (src == nullptr) {
            return false;
        }
        packIndices(src, plan_.indexBits, out, width_);
        return true;
    }
    Status status() const { return pixels_ ? pixels_->status() : indices_->status(); }

private:
    UINT width_;
    const Plan& plan_;
    std::vector<BYTE> out_;
    std::optional<LockedRows> pixels_;
    std::optional<IndexRows> indices_;
};

// Strips of about stripBytes of raw rows. libtiff's own default (8 KiB) made
// one row per strip of a 300 dpi page: every strip restarts the LZW code
// table and adds an offset and a count to the directory, and the files were
// a third larger. Readers hold one strip at a time; a quarter megabyte is
// nothing next to the page.
constexpr std::size_t kStripBytes = std::size_t{256} << 10;

std::uint32_t rowsPerStrip(std::size_t rowBytes, UINT height) {
    return static_cast<std::uint32_t>(
        std::clamp<std::size_t>(kStripBytes / rowBytes, 1, std::max<UINT>(height, 1)));
}

// The LZW coder and the strip buffers, for one frame: between two frames the
// thread draws the next page, and memory kept for the encoder would add to
// that page's peak. The coder's tables take up to 2 MiB but are touched only
// where a page needs them, and a strip is a quarter megabyte, so making them
// again per frame costs a few hundred page faults at most.
struct StripScratch {
    TiffLzwCoder coder;
    ScratchBuffer raw;
    ScratchBuffer coded;
};

// Strips compressed here and handed to libtiff as they are.
Status writeLzwStrips(TIFF* tiff, FrameRows& rows, std::size_t rowBytes, UINT height,
                      std::uint32_t stripRows) {
    StripScratch scratch;
    const std::size_t fullStrip = rowBytes * stripRows;
    if (!scratch.raw.reserve(fullStrip) || !scratch.coded.reserve(TiffLzwCoder::bound(fullStrip))) {
        return OutOfMemory;
    }
    std::uint32_t strip = 0;
    for (UINT top = 0; top < height; top += stripRows, ++strip) {
        const UINT count = std::min<UINT>(stripRows, height - top);
        for (UINT y = 0; y < count; ++y) {
            if (!rows.rowInto(top + y, scratch.raw.data() + std::size_t{y} * rowBytes)) {
                return rows.status();
            }
        }
        const std::size_t coded =
            scratch.coder.encode(scratch.raw.data(), rowBytes * count, scratch.coded.data());
        if (TIFFWriteRawStrip(tiff, strip, scratch.coded.data(), static_cast<tmsize_t>(coded)) <
            0) {
            return GenericError;
        }
    }
    return Ok;
}

// Other compressions through libtiff's own coders, a scanline at a time.
Status writeScanlines(TIFF* tiff, FrameRows& rows, UINT height) {
    for (UINT y = 0; y < height; ++y) {
        BYTE* row = rows.row(y);
        if (row == nullptr) {
            return rows.status();
        }
        if (TIFFWriteScanline(tiff, row, y, 0) < 0) {
            return GenericError;
        }
    }
    return Ok;
}

void setLayoutFields(TIFF* tiff, const Plan& plan) {
    switch (plan.layout) {
    case Layout::Rgb:
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        break;
    case Layout::Rgba: {
        const std::uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
        break;
    }
    case Layout::Bilevel:
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
        break;
    case Layout::Palette: {
        // The colour map always has 2^bits entries of 16 bits per channel.
        const std::size_t entries = std::size_t{1} << plan.indexBits;
        std::vector<std::uint16_t> r(entries), g(entries), b(entries);
        for (std::size_t i = 0; i < plan.palette.size() && i < entries; ++i) {
            const ARGB c = plan.palette[i];
            r[i] = static_cast<std::uint16_t>(((c >> 16) & 0xFFu) * 257u);
            g[i] = static_cast<std::uint16_t>(((c >> 8) & 0xFFu) * 257u);
            b[i] = static_cast<std::uint16_t>((c & 0xFFu) * 257u);
        }
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, plan.indexBits);
        TIFFSetField(tiff, TIFFTAG_COLORMAP, r.data(), g.data(), b.data());
        break;
    }
    }
}

} // namespace

Status readTiffSettings(const EncoderParameters* params, const TiffSettings& defaults,
                        TiffSettings& out) {
    std::optional<ULONG> compression;
    std::optional<ULONG> depth;
    if (Status s = findLong(params, EncoderCompression, compression); s != Ok) {
        return s;
    }
    if (Status s = findLong(params, EncoderColorDepth, depth); s != Ok) {
        return s;
    }
    if (compression &&
        (*compression < EncoderValueCompressionLZW || *compression > EncoderValueCompressionNone)) {
        return InvalidParameter;
    }
    if (depth && *depth != 1 && *depth != 4 && *depth != 8 && *depth != 24 && *depth != 32) {
        return InvalidParameter;
    }
    out.compression = compression.value_or(defaults.compression);
    out.colorDepth = depth ? depth : defaults.colorDepth;
    return Ok;
}

Status writeTiffFrame(TIFF* tiff, const SourceImage& image, const TiffSettings& settings,
                      bool& started) {
    started = false;
    Plan plan;
    if (Status s = planFrame(image, settings, plan); s != Ok) {
        return s;
    }
    const unsigned bitsPerPixel = plan.layout == Layout::Rgb    ? 24u
                                  : plan.layout == Layout::Rgba ? 32u
                                                                : plan.indexBits;
    const std::size_t rowBytes = rowBytesChecked(image.width, bitsPerPixel);
    // Classic TIFF addresses 4 GiB; keep the raw pixels well inside it.
    if (rowBytes == 0 || static_cast<std::uint64_t>(rowBytes) * image.height > 0xF0000000u) {
        return ValueOverflow;
    }
    FrameRows rows(image, plan);
    // Lock the first band before any field is set, so that a busy image fails
    // with the file untouched.
    if (rows.row(0) == nullptr) {
        return rows.status();
    }

    started = true;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, image.width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, image.height);
    setLayoutFields(tiff, plan);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, tiffCompression(settings.compression));
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, static_cast<double>(image.dpiX));
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, static_cast<double>(image.dpiY));
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, rowsPerStrip(rowBytes, image.height));

    const Status written = tiffCompression(settings.compression) == COMPRESSION_LZW
                               ? writeLzwStrips(tiff, rows, rowBytes, image.height,
                                                rowsPerStrip(rowBytes, image.height))
                               : writeScanlines(tiff, rows, image.height);
    if (written != Ok) {
        return written;
    }
    return TIFFWriteDirectory(tiff) != 0 ? Ok : GenericError;
}

} // namespace Gdiplus::Encoders
