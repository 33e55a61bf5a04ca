/*
 * Builds the bitmaps, encoder parameters and saved output that the encoder tests work with,
 * through the flat GDI+ calls. A test writes pixels straight into the buffer behind a bitmap and
 * passes the image to saved, which goes through saveTo and encoderClsid to pick the encoder and
 * then hands back the stream's bytes. Failed steps are reported to gtest inside these helpers, and
 * those that return a value carry on, so a caller still receives a result after a failure.
 */
#include "EncoderTestSupport.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace EncoderTests {

TestBitmap::TestBitmap(UINT width, UINT height, PixelFormat format)
    : width_(width), height_(height), format_(format) {
    const std::size_t rowBytes = (std::size_t{width} * GetPixelFormatSize(format) + 7) / 8;
    // GDI+ wants each row to start on a multiple of four bytes. A 47-pixel row at 24 bits takes
    // 141 bytes and gets a stride of 144; at 1 bit it takes 6 and gets 8.
    stride_ = static_cast<INT>((rowBytes + 3) & ~std::size_t{3});
    // The buffer must have its final size before its address is given to GDI+; resizing it later
    // would leave the bitmap pointing at freed memory.
    memory_.assign(static_cast<std::size_t>(stride_) * height, 0);
    EXPECT_EQ(GdipCreateBitmapFromScan0(static_cast<INT>(width), static_cast<INT>(height), stride_,
                                        format, memory_.data(), &bitmap_),
              Ok);
}

TestBitmap::~TestBitmap() {
    // The image goes first: this body runs before memory_ is destroyed, so the bitmap does not
    // outlive its pixels.
    if (bitmap_ != nullptr) {
        GdipDisposeImage(bitmap_);
    }
}

// Coordinates are not checked, so x and y must lie inside the bitmap.
void TestBitmap::put(UINT x, UINT y, ARGB c) {
    BYTE* r = row(y);
    switch (GetPixelFormatSize(format_)) {
    case 1: {
        // The leftmost pixel is the highest bit: x = 10 lands in byte 1 with mask 0x20. The other
        // seven pixels of the byte are kept.
        const auto bit = static_cast<BYTE>(0x80u >> (x & 7u));
        r[x >> 3] = (c & 1u) != 0 ? static_cast<BYTE>(r[x >> 3] | bit)
                                  : static_cast<BYTE>(r[x >> 3] & ~bit);
        break;
    }
    case 4: {
        BYTE& b = r[x >> 1];
        // Even x takes the high nibble and odd x the low one, each leaving its neighbour
        // untouched.
        b = (x & 1u) != 0 ? static_cast<BYTE>((b & 0xF0u) | (c & 0xFu))
                          : static_cast<BYTE>((b & 0x0Fu) | (c & 0xFu) << 4);
        break;
    }
    case 8:
        r[x] = static_cast<BYTE>(c);
        break;
    case 24:
        r[3 * x] = static_cast<BYTE>(c);
        r[3 * x + 1] = static_cast<BYTE>(c >> 8);
        r[3 * x + 2] = static_cast<BYTE>(c >> 16);
        break;
    default:
        // Meant for 4-byte pixels; on a little-endian machine the copy of c lands as B, G, R, A.
        std::memcpy(r + 4 * std::size_t{x}, &c, 4);
        break;
    }
}

void TestBitmap::fill(const std::function<ARGB(UINT, UINT)>& colourAt) {
    for (UINT y = 0; y < height_; ++y) {
        for (UINT x = 0; x < width_; ++x) {
            put(x, y, colourAt(x, y));
        }
    }
}

void TestBitmap::setPalette(const std::vector<ARGB>& entries) {
    // Laid out as a ColorPalette: flags, count, then the colours. UINT elements give the alignment
    // that the cast below relies on.
    std::vector<UINT> storage(2 + entries.size());
    storage[0] = 0;
    storage[1] = static_cast<UINT>(entries.size());
    std::memcpy(storage.data() + 2, entries.data(), entries.size() * sizeof(ARGB));
    ASSERT_EQ(GdipSetImagePalette(bitmap_, reinterpret_cast<const ColorPalette*>(storage.data())),
              Ok);
}

void TestBitmap::setResolution(REAL dpiX, REAL dpiY) {
    ASSERT_EQ(GdipBitmapSetResolution(bitmap_, dpiX, dpiY), Ok);
}

ARGB patternColour(UINT x, UINT y) {
    // At (10, 20) this gives red 50, green 140 and blue 90, so the pixel is 0xFF328C5A.
    const ARGB r = (x * 5u) & 0xFFu, g = (y * 7u) & 0xFFu, b = (x * 3u + y * 3u) & 0xFFu;
    return 0xFF000000u | r << 16 | g << 8 | b;
}

ARGB patternWithAlpha(UINT x, UINT y) {
    static constexpr ARGB kAlphas[3] = {0x00u, 0x80u, 0xFFu};
    // The colour is not premultiplied, so pixels with alpha 0 still carry their pattern colour.
    return (patternColour(x, y) & 0x00FFFFFFu) | kAlphas[(x + y) % 3] << 24;
}

CLSID encoderClsid(const std::u16string& mime) {
    UINT count = 0, size = 0;
    EXPECT_EQ(GdipGetImageEncodersSize(&count, &size), Ok);
    // The size covers the records and the strings they point to, so it is more than count records.
    // 64-bit elements keep the pointers in the records aligned.
    std::vector<std::uint64_t> block((size + 7) / 8);
    auto* codecs = reinterpret_cast<ImageCodecInfo*>(block.data());
    EXPECT_EQ(GdipGetImageEncoders(count, size, codecs), Ok);
    for (UINT i = 0; i < count; ++i) {
        // Compares the characters, case included, not the pointers.
        if (mime == codecs[i].MimeType) {
            return codecs[i].Clsid;
        }
    }
    ADD_FAILURE() << "no encoder for the MIME type";
    return CLSID{};
}

Params::Params(std::initializer_list<std::pair<GUID, ULONG>> longs) {
    // All values are stored before any address is taken, because a growing vector would move them
    // and break the Value pointers set below.
    for (const auto& entry : longs) {
        values_.push_back(entry.second);
    }
    const std::size_t bytes =
        offsetof(EncoderParameters, Parameter) + longs.size() * sizeof(EncoderParameter);
    storage_.assign((bytes + 7) / 8, 0);
    auto* params = reinterpret_cast<EncoderParameters*>(storage_.data());
    params->Count = static_cast<UINT>(longs.size());
    EncoderParameter* records = params->Parameter;
    std::size_t i = 0;
    for (const auto& entry : longs) {
        records[i].Guid = entry.first;
        records[i].NumberOfValues = 1;
        records[i].Type = EncoderParameterValueTypeLong;
        records[i].Value = &values_[i];
        ++i;
    }
}

Status saveTo(TestStream& stream, GpImage* image, const std::u16string& mime,
              const EncoderParameters* params) {
    const CLSID clsid = encoderClsid(mime);
    return GdipSaveImageToStream(image, &stream, &clsid, params);
}

Bytes saved(GpImage* image, const std::u16string& mime, const EncoderParameters* params) {
    TestStream stream;
    EXPECT_EQ(saveTo(stream, image, mime, params), Ok);
    // The one reference left is the stream's own; a higher count means that the save did not
    // release what it took.
    EXPECT_EQ(stream.refs(), 1u) << "the encoder kept a stream reference";
    return stream.bytes;
}

void keep(const Bytes& bytes, const std::string& name) {
    const char* dir = std::getenv("PLENZO_TEST_OUTPUT");
    std::filesystem::path path =
        dir != nullptr ? std::filesystem::path(dir) : std::filesystem::path(".");
    // Errors are swallowed here and the write below is not checked, so an unwritable directory
    // does not fail a test.
    std::error_code ignored;
    std::filesystem::create_directories(path, ignored);
    path /= name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

} // namespace EncoderTests
