/*
 * Defines the constant table behind codecs() and findCodec(), tying each built-in format's ids,
 * names and file signatures to the functions that write it. codecs() exposes the rows as a span in
 * table order, and findCodec() returns a pointer into the same static array, so neither result is
 * owned by the caller.
 */
#include "imaging/encoders/Codec.h"
#include "imaging/encoders/FormatEncoders.h"

#include <array>

namespace Gdiplus::Encoders {
namespace {

// Class ids share the tail -1A04-11D3-9A73-0000F81EF32E, format ids the tail
// -0728-11D3-9D7B-0000F81EF32E; only the first field differs.
constexpr CLSID encoderClsid(std::uint32_t first) {
    return {first, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
}
constexpr GUID formatGuid(std::uint32_t first) {
    return {first, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
}

constexpr BYTE kBmpSignature[] = {'B', 'M'};
constexpr BYTE kJpegSignature[] = {0xFF, 0xD8};
// Two six-byte signatures end to end. The row's count and size must multiply to the array length,
// here 2 × 6 = 12, because readers copy that many bytes through a bare pointer.
constexpr BYTE kGifSignatures[] = {'G', 'I', 'F', '8', '7', 'a', 'G', 'I', 'F', '8', '9', 'a'};
constexpr BYTE kTiffSignatures[] = {'I', 'I', '*', 0, 'M', 'M', 0, '*'};
constexpr BYTE kPngSignature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

const std::array<Codec, 5> kCodecs = {{
    {encoderClsid(0x557CF400), formatGuid(0xB96B3CAB), u"Built-in BMP Codec", u"BMP",
     u"*.BMP;*.DIB;*.RLE", u"image/bmp", 1, 2, kBmpSignature, &encodeBmp, nullptr},
    {encoderClsid(0x557CF401), formatGuid(0xB96B3CAE), u"Built-in JPEG Codec", u"JPEG",
     u"*.JPG;*.JPEG;*.JPE;*.JFIF", u"image/jpeg", 1, 2, kJpegSignature, &encodeJpeg, nullptr},
    {encoderClsid(0x557CF402), formatGuid(0xB96B3CB0), u"Built-in GIF Codec", u"GIF", u"*.GIF",
     u"image/gif", 2, 6, kGifSignatures, &encodeGif, nullptr},
    {encoderClsid(0x557CF405), formatGuid(0xB96B3CB1), u"Built-in TIFF Codec", u"TIFF",
     u"*.TIF;*.TIFF", u"image/tiff", 2, 4, kTiffSignatures, &encodeTiff, &beginTiffSession},
    {encoderClsid(0x557CF406), formatGuid(0xB96B3CAF), u"Built-in PNG Codec", u"PNG", u"*.PNG",
     u"image/png", 1, 8, kPngSignature, &encodePng, nullptr},
}};

} // namespace

std::span<const Codec> codecs() {
    return kCodecs;
}

const Codec* findCodec(const CLSID& clsid) {
    for (const Codec& codec : kCodecs) {
        if (codec.clsid == clsid) {
            return &codec;
        }
    }
    // An unknown class id gives null, so callers must check before using the result.
    return nullptr;
}

} // namespace Gdiplus::Encoders
