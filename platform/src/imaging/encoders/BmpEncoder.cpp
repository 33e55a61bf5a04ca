// BMP: BITMAPFILEHEADER + BITMAPINFOHEADER (BI_RGB), rows bottom-up, each
// padded to 4 bytes. 24bpp stays 24-bit; formats with alpha become 32-bit
// B,G,R,A with the (straight) alpha bytes kept; indexed formats keep their bit
// depth and write their colour table, whose alpha BMP cannot carry.

#include "imaging/encoders/FormatEncoders.h"
#include "imaging/encoders/LockedRows.h"
#include "imaging/encoders/StreamSink.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Gdiplus::Encoders {
namespace {

constexpr std::uint32_t kFileHeaderBytes = 14;
constexpr std::uint32_t kInfoHeaderBytes = 40;

// Little-endian field writer over a fixed header buffer.
class HeaderBytes {
public:
    void u16(std::uint16_t v) {
        bytes_[at_++] = static_cast<BYTE>(v);
        bytes_[at_++] = static_cast<BYTE>(v >> 8);
    }
    void u32(std::uint32_t v) {
        u16(static_cast<std::uint16_t>(v));
        u16(static_cast<std::uint16_t>(v >> 16));
    }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    const BYTE* data() const { return bytes_.data(); }
    std::size_t size() const { return at_; }

private:
    std::array<BYTE, kFileHeaderBytes + kInfoHeaderBytes> bytes_{};
    std::size_t at_ = 0;
};

struct BmpLayout {
    PixelFormat lockFormat;
    std::uint16_t bitCount;
};

BmpLayout layoutFor(PixelFormat format) {
    switch (format) {
    case PixelFormat1bppIndexed:
        return {format, 1};
    case PixelFormat4bppIndexed:
        return {format, 4};
    case PixelFormat8bppIndexed:
        return {format, 8};
    case PixelFormat24bppRGB:
        return {PixelFormat24bppRGB, 24};
    default:
        // 32-bit layouts and anything else: straight B,G,R,A; formats
        // without alpha read back with alpha 255.
        if (IsAlphaPixelFormat(format) || GetPixelFormatSize(format) == 32) {
            return {PixelFormat32bppARGB, 32};
        }
        return {PixelFormat24bppRGB, 24};
    }
}

} // namespace

Status encodeBmp(const SourceImage& image, IStream* stream, const EncoderParameters*) {
    const BmpLayout layout = layoutFor(image.format);
    std::vector<ARGB> palette;
    if (IsIndexedPixelFormat(layout.lockFormat)) {
        if (Status s = readPalette(image, palette); s != Ok) {
            return s;
        }
    }
    const std::size_t rowBytes = rowBytesChecked(image.width, layout.bitCount);
    const std::uint64_t stride = (static_cast<std::uint64_t>(rowBytes) + 3u) & ~std::uint64_t{3};
    const std::uint64_t paletteBytes = 4u * static_cast<std::uint64_t>(palette.size());
    const std::uint64_t offBits = kFileHeaderBytes + kInfoHeaderBytes + paletteBytes;
    const std::uint64_t imageBytes = stride * image.height;
    if (rowBytes == 0 || image.width > 0x7FFFFFFFu || image.height > 0x7FFFFFFFu ||
        offBits + imageBytes > 0xFFFFFFFFu) {
        return ValueOverflow;
    }

    HeaderBytes h;
    // BITMAPFILEHEADER
    h.u16(0x4D42);                                           // bfType "BM"
    h.u32(static_cast<std::uint32_t>(offBits + imageBytes)); // bfSize: whole file
    h.u16(0);                                                // bfReserved1
    h.u16(0);                                                // bfReserved2
    h.u32(static_cast<std::uint32_t>(offBits));              // bfOffBits: pixel data
    // BITMAPINFOHEADER
    h.u32(kInfoHeaderBytes);                                      // biSize
    h.i32(static_cast<std::int32_t>(image.width));                // biWidth
    h.i32(static_cast<std::int32_t>(image.height));               // biHeight > 0: bottom-up
    h.u16(1);                                                     // biPlanes
    h.u16(layout.bitCount);                                       // biBitCount
    h.u32(0);                                                     // biCompression: BI_RGB
    h.u32(static_cast<std::uint32_t>(imageBytes));                // biSizeImage
    h.i32(static_cast<std::int32_t>(pixelsPerMetre(image.dpiX))); // biXPelsPerMeter
    h.i32(static_cast<std::int32_t>(pixelsPerMetre(image.dpiY))); // biYPelsPerMeter
    h.u32(static_cast<std::uint32_t>(palette.size()));            // biClrUsed: table entries
    h.u32(0);                                                     // biClrImportant: all

    StreamSink sink(stream);
    sink.write(h.data(), h.size());
    for (ARGB entry : palette) {
        // RGBQUAD: blue, green, red, reserved (0).
        const BYTE quad[4] = {static_cast<BYTE>(entry), static_cast<BYTE>(entry >> 8),
                              static_cast<BYTE>(entry >> 16), 0};
        sink.write(quad, sizeof quad);
    }
    LockedRows rows(image, layout.lockFormat, RowOrder::BottomUp);
    const BYTE padding[3] = {0, 0, 0};
    const std::size_t padBytes = static_cast<std::size_t>(stride) - rowBytes;
    for (UINT i = 0; i < image.height && sink.status() == Ok; ++i) {
        const BYTE* row = rows.row(image.height - 1 - i);
        if (row == nullptr) {
            return rows.status();
        }
        sink.write(row, rowBytes);
        sink.write(padding, padBytes);
    }
    return sink.flush();
}

} // namespace Gdiplus::Encoders
