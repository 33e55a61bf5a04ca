/*
 * Decodes PNG, JPEG, TIFF, GIF and BMP bytes held in memory into plain structs of pixels and
 * header fields. Pixels come from the format libraries, or from direct byte arithmetic for BMP,
 * while small walkers over PNG chunks and JPEG segments supply layout details that the pixel
 * readers do not report. TIFF and GIF reach the input through callbacks that share one in-memory
 * file with a moving position. Failures come back as an empty optional, and the path-based readers
 * at the end load a file and hand it to the matching in-memory decoder. Results own their data,
 * except the spans from splitPngs, which point into the caller's bytes.
 */
#include "support/ImageDecoders.h"

#include <gif_lib.h>
#include <png.h>
#include <tiffio.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

namespace TestSupport {

namespace {

// Each byte is widened to 32 unsigned bits before the shift; as a promoted int, a first byte of
// 0x80 or more would be shifted into the sign bit. 00 00 00 0D gives 13.
std::uint32_t bigEndian32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 |
           std::uint32_t{p[3]};
}

std::uint32_t littleEndian32(const std::uint8_t* p) {
    return std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 |
           std::uint32_t{p[0]};
}

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// Calls visit(type, data) for every chunk of one PNG; returns the PNG's
// length in bytes, or 0 when bytes does not start with a complete PNG.
template <class Visit> std::size_t walkPngChunks(Bytes bytes, Visit visit) {
    // The size test comes first so that memcmp never reads past a short input.
    if (bytes.size() < sizeof kPngSignature ||
        std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) != 0) {
        return 0;
    }
    std::size_t at = sizeof kPngSignature;
    // A chunk takes 12 bytes besides its data: 4 of length, 4 of type and 4 of CRC. at never
    // passes the end, so the unsigned subtraction cannot wrap.
    while (bytes.size() - at >= 12) {
        const std::uint32_t length = bigEndian32(bytes.data() + at);
        // Compared by subtraction, which the loop condition keeps from wrapping, so even a length
        // near 2^32 is rejected without an overflowing sum.
        if (length > bytes.size() - at - 12) {
            return 0;
        }
        const std::string_view type(reinterpret_cast<const char*>(bytes.data() + at + 4), 4);
        // visit runs before the PNG is known to be complete, so a caller that needs a whole file
        // has to check the returned length as well. The CRC is stepped over, not compared.
        visit(type, bytes.subspan(at + 8, length));
        at += 12 + length;
        if (type == "IEND") {
            return at;
        }
    }
    return 0;
}

} // namespace

std::vector<Bytes> splitPngs(Bytes bytes, std::size_t* rest) {
    std::vector<Bytes> pngs;
    while (!bytes.empty()) {
        // The visitor does nothing because only the length matters here. It is above 0 for a
        // complete PNG, so each round shortens bytes and the loop ends. PNGs of 100 and 80 bytes
        // followed by 5 other bytes give two spans and a rest of 5.
        const std::size_t length = walkPngChunks(bytes, [](std::string_view, Bytes) {});
        if (length == 0) {
            break;
        }
        pngs.push_back(bytes.first(length));
        bytes = bytes.subspan(length);
    }
    if (rest != nullptr) {
        *rest = bytes.size();
    }
    return pngs;
}

std::optional<DecodedImage> decodePng(Bytes png) {
    // The simplified libpng API wants the structure zeroed and its version set before the first
    // call.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, png.data(), png.size()) == 0) {
        return std::nullopt;
    }
    // B, G, R, A bytes: one little-endian 0xAARRGGBB word per pixel.
    image.format = PNG_FORMAT_BGRA;
    DecodedImage result;
    result.width = static_cast<int>(image.width);
    result.height = static_cast<int>(image.height);
    // One word per pixel matches the row stride of 0 passed below, which tells libpng that rows
    // follow each other without padding.
    result.argb.resize(static_cast<std::size_t>(image.width) * image.height);
    if (png_image_finish_read(&image, nullptr, result.argb.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return std::nullopt;
    }
    return result;
}

// The walk's result is not consulted, so a pHYs chunk found before the data breaks off still
// counts. Its 9 bytes are two big-endian densities and a unit byte; with several such chunks the
// last one wins.
std::optional<PngDensity> pngDensity(Bytes png) {
    std::optional<PngDensity> density;
    walkPngChunks(png, [&](std::string_view type, Bytes data) {
        if (type == "pHYs" && data.size() == 9) {
            density = PngDensity{bigEndian32(data.data()), bigEndian32(data.data() + 4), data[8]};
        }
    });
    return density;
}

// Returns the first chunk of that type, or null. The pointer leads into chunks and is valid only
// while that vector stays unchanged.
const PngChunk* PngLayout::find(std::string_view type) const {
    for (const PngChunk& c : chunks) {
        if (c.type == type) {
            return &c;
        }
    }
    return nullptr;
}

std::optional<PngLayout> pngLayout(Bytes png) {
    PngLayout layout;
    const std::size_t length = walkPngChunks(png, [&](std::string_view type, Bytes data) {
        layout.chunks.push_back({std::string(type), {data.begin(), data.end()}});
    });
    // length equals png.size() only when IEND ends the input exactly, so trailing bytes are
    // refused too. Byte 12 of IHDR is the interlace method; interlaced data is stored in passes,
    // which the row arithmetic below does not cover.
    const PngChunk* header = layout.find("IHDR");
    if (length != png.size() || header == nullptr || header->data.size() != 13 ||
        header->data[12] != 0) {
        return std::nullopt;
    }
    layout.width = bigEndian32(header->data.data());
    layout.height = bigEndian32(header->data.data() + 4);
    layout.bitDepth = header->data[8];
    layout.colorType = header->data[9];
    // Samples per pixel of each colour type: grey, -, RGB, palette, grey and
    // alpha, -, RGBA.
    static constexpr int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
    // The range test must precede the table lookup, which has entries for 0 to 6 only. A 0 entry
    // marks a colour type that PNG does not define.
    if (layout.colorType > 6 || kChannels[layout.colorType] == 0) {
        return std::nullopt;
    }
    // The IDAT chunks together hold one zlib stream that may be cut anywhere, so they are joined
    // in file order before inflating.
    std::vector<std::uint8_t> compressed;
    for (const PngChunk& c : layout.chunks) {
        if (c.type == "IDAT") {
            compressed.insert(compressed.end(), c.data.begin(), c.data.end());
        }
    }
    // Bits per row rounded up to whole bytes: 10 pixels of 1-bit grey take (10 + 7) / 8 = 2 bytes,
    // 10 pixels of 8-bit RGB take (240 + 7) / 8 = 30.
    const std::size_t rowBytes =
        (std::size_t{layout.width} *
             static_cast<std::size_t>(kChannels[layout.colorType] * layout.bitDepth) +
         7) /
        8;
    // One filter byte precedes each row, hence rowBytes + 1. uncompress fails when the data needs
    // more room than this, and the size comparison catches data that is too short.
    std::vector<std::uint8_t> raw((rowBytes + 1) * layout.height);
    uLongf size = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &size, compressed.data(), static_cast<uLong>(compressed.size())) !=
            Z_OK ||
        size != raw.size()) {
        return std::nullopt;
    }
    for (std::size_t y = 0; y < layout.height; ++y) {
        layout.rowFilters.push_back(raw[y * (rowBytes + 1)]);
    }
    return layout;
}

namespace {

// The marker byte of the first start-of-frame segment, 0 when none is met.
std::uint8_t firstStartOfFrame(Bytes jpeg) {
    // Starts after the two-byte SOI marker. The bound keeps the marker and the length field, four
    // bytes in all, inside the input.
    for (std::size_t i = 2; i + 4 <= jpeg.size();) {
        if (jpeg[i] != 0xFF) {
            return 0;
        }
        const std::uint8_t marker = jpeg[i + 1];
        // C4, C8 and CC lie in the same range but do not start a frame: they are the Huffman
        // table, reserved and arithmetic conditioning markers.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
            marker != 0xCC) {
            return marker;
        }
        // The stored length counts its own two bytes but not the marker. A segment at 2 with
        // length 16 puts the next marker at 2 + 2 + 16 = 20.
        i += 2 + (std::size_t{jpeg[i + 2]} << 8 | jpeg[i + 3]);
    }
    return 0;
}

// manager has to stay the first member: libjpeg knows only its address, and jpegFailed casts that
// address back to reach jump.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg does not expect error_exit to return, and its default handler ends the process. Jumping
// back to decodeJpeg makes a broken image an ordinary empty result.
[[noreturn]] void jpegFailed(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

// Takes the place of the handler that prints and counts warnings, so damage that libjpeg can
// recover from neither shows up nor fails the decode.
void jpegQuiet(j_common_ptr, int) {}

} // namespace

std::optional<JpegImage> decodeJpeg(Bytes jpeg) {
    // Everything with a destructor exists before setjmp, so the jump skips none.
    JpegImage result;
    std::vector<std::uint8_t> row;
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegFailed;
    errors.manager.emit_message = jpegQuiet;
    // Returns 0 when first reached and 1 when jpegFailed jumps here. It has to be armed before the
    // first libjpeg call that can fail, and its frame must still be active when the jump happens,
    // so it cannot move into a helper function.
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return std::nullopt;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, const_cast<unsigned char*>(jpeg.data()),
                 static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    result.components = info.num_components;
    result.jfif = info.saw_JFIF_marker != 0;
    result.densityUnit = info.density_unit;
    result.xDensity = info.X_density;
    result.yDensity = info.Y_density;
    // The sampling arrays hold three entries, so a fourth component is left out although
    // components still counts it.
    for (int c = 0; c < info.num_components && c < 3; ++c) {
        result.hSampling[c] = info.comp_info[c].h_samp_factor;
        result.vSampling[c] = info.comp_info[c].v_samp_factor;
    }
    result.startOfFrame = firstStartOfFrame(jpeg);
    // jpeg_read_header stops at the first scan, so tables defined ahead of it are loaded by now.
    // Entry 0 of a table is its DC step.
    if (info.quant_tbl_ptrs[0] != nullptr) {
        result.luminanceDcQuantizer = info.quant_tbl_ptrs[0]->quantval[0];
    }
    // Must be set after the header is read, which chooses a default, and before decompression
    // starts. It makes grey images deliver three bytes per pixel as well, which the row size below
    // relies on.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    result.image.width = static_cast<int>(info.output_width);
    result.image.height = static_cast<int>(info.output_height);
    result.image.argb.resize(static_cast<std::size_t>(info.output_width) * info.output_height);
    row.resize(static_cast<std::size_t>(info.output_width) * 3);
    while (info.output_scanline < info.output_height) {
        // Taken before the read, because jpeg_read_scanlines advances output_scanline.
        const std::size_t y = info.output_scanline;
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        for (std::size_t x = 0; x < info.output_width; ++x) {
            result.image.argb[y * info.output_width + x] =
                0xFF000000u | std::uint32_t{row[3 * x]} << 16 | std::uint32_t{row[3 * x + 1]} << 8 |
                row[3 * x + 2];
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return result;
}

namespace {

// A read-only file in memory for TIFFClientOpen and DGifOpen.
struct MemoryFile {
    Bytes bytes;
    toff_t position = 0;

    // Copies up to size bytes from the position on; how many it copied.
    std::size_t read(void* buffer, std::size_t size) {
        // A seek may leave the position beyond the end; such a read copies nothing, and the check
        // keeps the subtraction below from wrapping.
        if (position >= bytes.size()) {
            return 0;
        }
        const std::size_t n = std::min(size, bytes.size() - position);
        std::memcpy(buffer, bytes.data() + position, n);
        position += n;
        return n;
    }
};

tmsize_t tiffRead(thandle_t handle, void* buffer, tmsize_t size) {
    if (size < 0) {
        return 0;
    }
    return static_cast<tmsize_t>(
        static_cast<MemoryFile*>(handle)->read(buffer, static_cast<std::size_t>(size)));
}

tmsize_t tiffWrite(thandle_t, void*, tmsize_t) {
    return 0;
}

// toff_t is unsigned, so a negative offset arrives as a huge value and the wrapping addition still
// moves back: in a 100-byte file, SEEK_END with -10 gives 90.
toff_t tiffSeek(thandle_t handle, toff_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(handle);
    switch (whence) {
    case SEEK_SET:
        file->position = offset;
        break;
    case SEEK_CUR:
        file->position += offset;
        break;
    case SEEK_END:
        file->position = file->bytes.size() + offset;
        break;
    default:
        break;
    }
    return file->position;
}

// Nothing to release: the MemoryFile and its bytes belong to the caller of decodeTiff.
int tiffClose(thandle_t) {
    return 0;
}

toff_t tiffSize(thandle_t handle) {
    return static_cast<MemoryFile*>(handle)->bytes.size();
}

// 0 reports that the file cannot be mapped, which leaves libtiff with tiffRead for its data.
int tiffMap(thandle_t, void**, toff_t*) {
    return 0;
}

void tiffUnmap(thandle_t, void*, toff_t) {}

// The current directory's tags and its scanlines as stored.
bool readTiffLayout(TIFF* handle, TiffFrame& frame) {
    // TIFFGetField writes through untyped variadic pointers, so these locals need exactly the
    // width libtiff stores for each tag. They are copied into the int fields of the frame
    // afterwards; passing those directly would fill only part of each.
    std::uint16_t photometric = 0;
    std::uint16_t bits = 1;
    std::uint16_t samples = 1;
    std::uint16_t unit = 0;
    std::uint32_t height = 0;
    TIFFGetField(handle, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetFieldDefaulted(handle, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(handle, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(handle, TIFFTAG_RESOLUTIONUNIT, &unit);
    TIFFGetFieldDefaulted(handle, TIFFTAG_ROWSPERSTRIP, &frame.rowsPerStrip);
    TIFFGetField(handle, TIFFTAG_IMAGELENGTH, &height);
    frame.photometric = photometric;
    frame.bitsPerSample = bits;
    frame.samplesPerPixel = samples;
    frame.resolutionUnit = unit;
    frame.strips = TIFFNumberOfStrips(handle);
    float resolution = 0.0f;
    // Read through a local and copied only on success, so an absent tag leaves the frame's 0.
    if (TIFFGetField(handle, TIFFTAG_XRESOLUTION, &resolution) == 1) {
        frame.xResolution = resolution;
    }
    if (TIFFGetField(handle, TIFFTAG_YRESOLUTION, &resolution) == 1) {
        frame.yResolution = resolution;
    }
    std::uint16_t extraCount = 0;
    std::uint16_t* extra = nullptr;
    // The array belongs to libtiff and goes with the directory, so its values are copied. The
    // colour map below is copied for the same reason.
    if (TIFFGetField(handle, TIFFTAG_EXTRASAMPLES, &extraCount, &extra) == 1) {
        frame.extraSamples.assign(extra, extra + extraCount);
    }
    std::uint16_t* red = nullptr;
    std::uint16_t* green = nullptr;
    std::uint16_t* blue = nullptr;
    if (photometric == PHOTOMETRIC_PALETTE && bits <= 16 &&
        TIFFGetField(handle, TIFFTAG_COLORMAP, &red, &green, &blue) == 1) {
        // Each channel has one entry per possible sample value: 4 bits give 16, 8 bits give 256.
        const std::size_t n = std::size_t{1} << bits;
        frame.colorMap[0].assign(red, red + n);
        frame.colorMap[1].assign(green, green + n);
        frame.colorMap[2].assign(blue, blue + n);
    }
    const tmsize_t scanline = TIFFScanlineSize(handle);
    if (scanline <= 0) {
        return false;
    }
    for (std::uint32_t y = 0; y < height; ++y) {
        std::vector<std::uint8_t> row(static_cast<std::size_t>(scanline));
        // The last argument is the sample plane, which matters only where samples are stored in
        // separate planes; there, rows holds plane 0.
        if (TIFFReadScanline(handle, row.data(), y, 0) < 0) {
            return false;
        }
        frame.rows.push_back(std::move(row));
    }
    return true;
}

} // namespace

std::optional<std::vector<TiffFrame>> decodeTiff(Bytes tiff) {
    // Has to outlive handle, since the callbacks receive its address on each access up to
    // TIFFClose.
    MemoryFile file{tiff, 0};
    TIFF* handle = TIFFClientOpen("page.tif", "rm", &file, tiffRead, tiffWrite, tiffSeek, tiffClose,
                                  tiffSize, tiffMap, tiffUnmap);
    if (handle == nullptr) {
        return std::nullopt;
    }
    std::vector<TiffFrame> frames;
    bool ok = true;
    // Opening for reading has already loaded the first directory, so the body runs before
    // TIFFReadDirectory moves to the next.
    do {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::uint16_t compression = 0;
        TIFFGetField(handle, TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(handle, TIFFTAG_IMAGELENGTH, &height);
        TIFFGetFieldDefaulted(handle, TIFFTAG_COMPRESSION, &compression);
        TiffFrame frame;
        frame.compression = compression;
        // One directory that fails discards the whole result, including frames already decoded.
        // The loop is left with break rather than return so that the handle still gets closed.
        if (!readTiffLayout(handle, frame)) {
            ok = false;
            break;
        }
        frame.image.width = static_cast<int>(width);
        frame.image.height = static_cast<int>(height);
        std::vector<std::uint32_t> abgr(static_cast<std::size_t>(width) * height);
        // libtiff's plain RGBA reader puts the bottom row first; asking for the top-left
        // orientation gives the row order DecodedImage uses.
        if (width == 0 || height == 0 ||
            TIFFReadRGBAImageOriented(handle, width, height, abgr.data(), ORIENTATION_TOPLEFT, 0) ==
                0) {
            ok = false;
            break;
        }
        frame.image.argb.reserve(abgr.size());
        for (const std::uint32_t p : abgr) {
            // libtiff packs red in the lowest byte, so red and blue trade places: 0xFF332211
            // becomes 0xFF112233.
            frame.image.argb.push_back(TIFFGetA(p) << 24 | TIFFGetR(p) << 16 | TIFFGetG(p) << 8 |
                                       TIFFGetB(p));
        }
        frames.push_back(std::move(frame));
    } while (TIFFReadDirectory(handle) != 0);
    TIFFClose(handle);
    if (!ok) {
        return std::nullopt;
    }
    return frames;
}

namespace {

// giflib hands back in UserData the pointer given to DGifOpen. A count smaller than size tells it
// that the data ended.
int gifRead(GifFileType* gif, GifByteType* buffer, int size) {
    if (size <= 0) {
        return 0;
    }
    return static_cast<int>(
        static_cast<MemoryFile*>(gif->UserData)->read(buffer, static_cast<std::size_t>(size)));
}

} // namespace

std::optional<GifImage> decodeGif(Bytes bytes) {
    MemoryFile file{bytes, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&file, gifRead, &error);
    if (gif == nullptr) {
        return std::nullopt;
    }
    std::optional<GifImage> result;
    // DGifSlurp reads all images at once. The size test covers the six version bytes copied below.
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount >= 1 && bytes.size() >= 6) {
        const SavedImage& first = gif->SavedImages[0];
        // An image's own colour table takes precedence over the global one; with neither, the
        // indices have no colours and the result stays empty.
        const ColorMapObject* map =
            first.ImageDesc.ColorMap != nullptr ? first.ImageDesc.ColorMap : gif->SColorMap;
        // The first image is returned as stored, not composed onto the screen, so one that starts
        // away from the screen's origin is refused.
        if (map != nullptr && first.ImageDesc.Left == 0 && first.ImageDesc.Top == 0) {
            GifImage image;
            image.version.assign(reinterpret_cast<const char*>(bytes.data()), 6);
            image.screenWidth = gif->SWidth;
            image.screenHeight = gif->SHeight;
            image.imageCount = gif->ImageCount;
            if (gif->SColorMap != nullptr) {
                for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
                    const GifColorType c = gif->SColorMap->Colors[i];
                    image.globalPalette.push_back(std::uint32_t{c.Red} << 16 |
                                                  std::uint32_t{c.Green} << 8 | c.Blue);
                }
            }
            image.width = first.ImageDesc.Width;
            image.height = first.ImageDesc.Height;
            const std::size_t count =
                static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
            // RasterBits holds one index per byte whatever the bit depth. It is copied because
            // closing the file frees it.
            image.indices.assign(first.RasterBits, first.RasterBits + count);
            for (int i = 0; i < map->ColorCount; ++i) {
                const GifColorType c = map->Colors[i];
                image.palette.push_back(std::uint32_t{c.Red} << 16 | std::uint32_t{c.Green} << 8 |
                                        c.Blue);
            }
            GraphicsControlBlock control;
            // Fails when the first image has no graphics control extension, which leaves the
            // default of -1. giflib also reports -1 for an extension without a transparent colour.
            if (DGifSavedExtensionToGCB(gif, 0, &control) == GIF_OK) {
                image.transparentIndex = control.TransparentColor;
            }
            result = std::move(image);
        }
    }
    // Reached on success and failure alike once the file is open; result holds only copies by now.
    DGifCloseFile(gif, &error);
    return result;
}

std::optional<BmpHeader> readBmpHeader(Bytes bmp) {
    // BITMAPFILEHEADER (14 bytes) then BITMAPINFOHEADER (40 bytes or more).
    if (bmp.size() < 54 || bmp[0] != 'B' || bmp[1] != 'M' || littleEndian32(&bmp[14]) < 40) {
        return std::nullopt;
    }
    BmpHeader header;
    header.fileSize = littleEndian32(&bmp[2]);
    header.width = static_cast<std::int32_t>(littleEndian32(&bmp[18]));
    header.height = static_cast<std::int32_t>(littleEndian32(&bmp[22]));
    header.bitCount = bmp[28] | bmp[29] << 8;
    return header;
}

namespace {

std::uint16_t littleEndian16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

} // namespace

// x and y are not checked, so they must lie inside the image. With height 3, y = 0 reads stored
// row 2 and y = 2 reads row 0.
std::uint32_t BmpFile::pixel(int x, int y) const {
    // Bottom-up: the first stored row is the bottom one.
    const auto column = static_cast<std::size_t>(x);
    const std::uint8_t* row =
        pixelData.data() + static_cast<std::size_t>(height - 1 - y) * std::size_t{stride};
    switch (bitCount) {
    case 32:
        return littleEndian32(row + 4 * column);
    case 24: {
        const std::uint8_t* p = row + 3 * column;
        return 0xFF000000u | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
    }
    default: {
        // Packed pixels start at the high end of a byte. At 1 bit, column 10 is in byte 1, shifted
        // by 7 - 2 = 5; at 4 bits, column 5 is the low half of byte 2 and column 4 the high half.
        const unsigned index = bitCount == 1 ? (row[column >> 3] >> (7u - (column & 7u))) & 1u
                               : bitCount == 4
                                   ? (row[column >> 1] >> ((column & 1u) != 0 ? 0u : 4u)) & 0xFu
                                   : row[column];
        // The fourth byte of a table entry is not alpha, so it is masked off and replaced by 0xFF.
        // at() throws for an index beyond the table.
        return 0xFF000000u | (colorTable.at(index) & 0x00FFFFFFu);
    }
    }
}

std::optional<BmpFile> decodeBmp(Bytes bmp) {
    if (bmp.size() < 54) {
        return std::nullopt;
    }
    const std::uint8_t* data = bmp.data();
    BmpFile out;
    out.type = littleEndian16(data);
    out.fileSize = littleEndian32(data + 2);
    out.reserved = littleEndian32(data + 6);
    out.offBits = littleEndian32(data + 10);
    out.headerSize = littleEndian32(data + 14);
    out.width = static_cast<std::int32_t>(littleEndian32(data + 18));
    out.height = static_cast<std::int32_t>(littleEndian32(data + 22));
    out.planes = littleEndian16(data + 26);
    out.bitCount = littleEndian16(data + 28);
    out.compression = littleEndian32(data + 30);
    out.sizeImage = littleEndian32(data + 34);
    out.xPelsPerMeter = static_cast<std::int32_t>(littleEndian32(data + 38));
    out.yPelsPerMeter = static_cast<std::int32_t>(littleEndian32(data + 42));
    out.clrUsed = littleEndian32(data + 46);
    out.clrImportant = littleEndian32(data + 50);
    // Refusing a height of 0 or less also turns away top-down files, so pixel can count on
    // bottom-up rows.
    if (out.width <= 0 || out.height <= 0 || out.headerSize < 40 || out.headerSize > bmp.size() ||
        out.bitCount == 0 || out.bitCount > 32) {
        return std::nullopt;
    }
    const std::size_t tableStart = 14 + std::size_t{out.headerSize};
    // Dividing the space left avoids multiplying an unchecked count, and min keeps the subtraction
    // from wrapping when the table would start past the end. A 1078-byte file with a 40-byte
    // header has room for (1078 - 54) / 4 = 256 entries.
    if (out.clrUsed > (bmp.size() - std::min(tableStart, bmp.size())) / 4) {
        return std::nullopt;
    }
    const std::size_t tableEnd = tableStart + 4 * std::size_t{out.clrUsed};
    for (std::size_t at = tableStart; at < tableEnd; at += 4) {
        out.colorTable.push_back(littleEndian32(data + at));
    }
    // Rows are padded to whole 32-bit words: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4
    // words, so 16 bytes.
    out.stride = ((static_cast<std::uint32_t>(out.width) * out.bitCount + 31u) / 32u) * 4u;
    const std::size_t pixelBytes = std::size_t{out.stride} * static_cast<std::uint32_t>(out.height);
    // offBits is tested first so that the subtraction after it cannot wrap.
    if (out.offBits > bmp.size() || pixelBytes > bmp.size() - out.offBits) {
        return std::nullopt;
    }
    out.pixelData.assign(data + out.offBits, data + out.offBits + pixelBytes);
    return out;
}

namespace {

// The whole file; empty when it cannot be read.
std::optional<std::vector<std::uint8_t>> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // The extra parentheses keep this from being parsed as a function declaration. An empty file
    // gives an empty vector, unlike one that cannot be opened.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace

std::optional<DecodedImage> readPng(const std::string& path) {
    const std::optional<std::vector<std::uint8_t>> bytes = readFile(path);
    return bytes ? decodePng(*bytes) : std::nullopt;
}

std::optional<DecodedImage> readJpeg(const std::string& path) {
    const std::optional<std::vector<std::uint8_t>> bytes = readFile(path);
    if (!bytes) {
        return std::nullopt;
    }
    std::optional<JpegImage> jpeg = decodeJpeg(*bytes);
    if (!jpeg) {
        return std::nullopt;
    }
    // Moves the pixels out of the local result; the other JPEG fields are dropped.
    return std::move(jpeg->image);
}

// An unreadable file and an undecodable one both give an empty vector, so a caller cannot tell
// them apart.
std::vector<DecodedImage> readTiffPages(const std::string& path) {
    std::vector<DecodedImage> pages;
    const std::optional<std::vector<std::uint8_t>> bytes = readFile(path);
    if (!bytes) {
        return pages;
    }
    std::optional<std::vector<TiffFrame>> frames = decodeTiff(*bytes);
    if (frames) {
        for (TiffFrame& frame : *frames) {
            pages.push_back(std::move(frame.image));
        }
    }
    return pages;
}

} // namespace TestSupport
