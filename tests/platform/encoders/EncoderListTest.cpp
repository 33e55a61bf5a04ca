// The encoder list: order, identities, strings and signatures as GDI+ lists
// them, all inside the caller's one block; and the argument checks.

#include "EncoderTestSupport.h"

#include <cstring>
#include <string>

namespace EncoderTests {
namespace {

// Only the first field of each GUID is kept, since the remaining fields are the same for all
// codecs and are filled in by the test. The signatures of one codec must be equally long, because
// ImageCodecInfo has a single SigSize for them.
struct ExpectedCodec {
    std::uint32_t clsidFirst;
    std::uint32_t formatFirst;
    std::u16string name, description, extensions, mime;
    std::vector<std::string> signatures;
};

const std::vector<ExpectedCodec>& expectedCodecs() {
    // The order counts: entries are compared with the encoder list by index. The TIFF signatures
    // are built with an explicit length because a plain literal would end at its embedded zero
    // byte.
    static const std::vector<ExpectedCodec> codecs = {
        {0x557CF400,
         0xB96B3CAB,
         u"Built-in BMP Codec",
         u"BMP",
         u"*.BMP;*.DIB;*.RLE",
         u"image/bmp",
         {"BM"}},
        {0x557CF401,
         0xB96B3CAE,
         u"Built-in JPEG Codec",
         u"JPEG",
         u"*.JPG;*.JPEG;*.JPE;*.JFIF",
         u"image/jpeg",
         {"\xFF\xD8"}},
        {0x557CF402,
         0xB96B3CB0,
         u"Built-in GIF Codec",
         u"GIF",
         u"*.GIF",
         u"image/gif",
         {"GIF87a", "GIF89a"}},
        {0x557CF405,
         0xB96B3CB1,
         u"Built-in TIFF Codec",
         u"TIFF",
         u"*.TIF;*.TIFF",
         u"image/tiff",
         {std::string("II*\0", 4), std::string("MM\0*", 4)}},
        {0x557CF406,
         0xB96B3CAF,
         u"Built-in PNG Codec",
         u"PNG",
         u"*.PNG",
         u"image/png",
         {"\x89PNG\r\n\x1A\n"}},
    };
    return codecs;
}

// Holds one fetched list: the strings and signatures that the records point to lie in the same
// block, so the records are of use only while block is neither resized nor reassigned.
class EncoderListTest : public EncoderTest {
protected:
    // Follows the two calls the API needs: first the count and byte size, then the list itself
    // with exactly those values.
    void fetch() {
        ASSERT_EQ(GdipGetImageEncodersSize(&count, &size), Ok);
        // Rounds up to whole 8-byte words: 1001 bytes would take 126 words. The 64-bit elements
        // give the records and their pointers the alignment they need.
        block.assign((size + 7) / 8, 0);
        ASSERT_EQ(GdipGetImageEncoders(count, size, codecs()), Ok);
    }
    ImageCodecInfo* codecs() { return reinterpret_cast<ImageCodecInfo*>(block.data()); }
    // The range starts after the last record, so data overlapping the records fails as well. It
    // ends at the reported size, not at the rounded end of the block.
    bool insideBlock(const void* p, std::size_t bytes) {
        const auto* begin = reinterpret_cast<const BYTE*>(block.data());
        const auto* q = static_cast<const BYTE*>(p);
        return q >= begin + count * sizeof(ImageCodecInfo) && q + bytes <= begin + size;
    }

    UINT count = 0;
    UINT size = 0;
    std::vector<std::uint64_t> block;
};

TEST_F(EncoderListTest, ListsTheFiveBuiltInEncodersInOrderWithTheirIdentities) {
    fetch();
    const auto& expected = expectedCodecs();
    // Stops the test on a different count, since the loop indexes the expected list with i.
    ASSERT_EQ(count, expected.size());
    for (UINT i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        const ImageCodecInfo& c = codecs()[i];
        const ExpectedCodec& e = expected[i];
        const GUID clsid{
            e.clsidFirst, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
        const GUID format{
            e.formatFirst, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
        EXPECT_TRUE(c.Clsid == clsid);
        EXPECT_TRUE(c.FormatID == format);
        EXPECT_EQ(std::u16string(c.CodecName), e.name);
        EXPECT_EQ(c.DllName, nullptr);
        EXPECT_EQ(std::u16string(c.FormatDescription), e.description);
        EXPECT_EQ(std::u16string(c.FilenameExtension), e.extensions);
        EXPECT_EQ(std::u16string(c.MimeType), e.mime);
        EXPECT_EQ(c.Flags, 0x00010007u);
        EXPECT_EQ(c.Version, 1u);
        ASSERT_EQ(c.SigCount, e.signatures.size());
        ASSERT_EQ(c.SigSize, e.signatures[0].size());
        for (DWORD s = 0; s < c.SigCount; ++s) {
            // The patterns lie back to back: with a SigSize of 6, the second GIF signature starts
            // at byte 6. The mask has the same layout, and 0xFF makes every bit of the pattern
            // count.
            EXPECT_EQ(std::memcmp(c.SigPattern + s * c.SigSize, e.signatures[s].data(), c.SigSize),
                      0);
            for (DWORD k = 0; k < c.SigSize; ++k) {
                EXPECT_EQ(c.SigMask[s * c.SigSize + k], 0xFF);
            }
        }
    }
}

TEST_F(EncoderListTest, EveryStringAndSignatureLivesInsideTheCallersBlock) {
    fetch();
    for (UINT i = 0; i < count; ++i) {
        const ImageCodecInfo& c = codecs()[i];
        for (const WCHAR* s : {c.CodecName, c.FormatDescription, c.FilenameExtension, c.MimeType}) {
            // The + 1 takes in the terminator: "BMP" needs 4 characters, 8 bytes, inside the
            // block.
            EXPECT_TRUE(insideBlock(s, (std::u16string(s).size() + 1) * sizeof(WCHAR)));
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(s) % alignof(WCHAR), 0u);
        }
        EXPECT_TRUE(insideBlock(c.SigPattern, c.SigCount * c.SigSize));
        EXPECT_TRUE(insideBlock(c.SigMask, c.SigCount * c.SigSize));
    }
}

TEST_F(EncoderListTest, MimeLookupIsExactAndCaseSensitive) {
    fetch();
    int matches = 0;
    for (UINT i = 0; i < count; ++i) {
        // The comparison is made here, as a caller would make it. The list spells its types in
        // lower case, so a lookup with other capitals finds nothing.
        matches += std::u16string(codecs()[i].MimeType) == u"image/PNG" ? 1 : 0;
    }
    EXPECT_EQ(matches, 0);
}

TEST_F(EncoderListTest, WrongCountSizeOrPointerIsInvalidParameter) {
    ASSERT_EQ(GdipGetImageEncodersSize(&count, &size), Ok);
    // Leaves more than 8 spare bytes, so that the call with size + 8 describes memory that exists
    // and is refused for the wrong size alone.
    block.assign((size + 64) / 8, 0);
    // Both values must match exactly: too large is refused just like too small.
    EXPECT_EQ(GdipGetImageEncoders(count - 1, size, codecs()), InvalidParameter);
    EXPECT_EQ(GdipGetImageEncoders(count + 1, size, codecs()), InvalidParameter);
    EXPECT_EQ(GdipGetImageEncoders(count, size - 1, codecs()), InvalidParameter);
    EXPECT_EQ(GdipGetImageEncoders(count, size + 8, codecs()), InvalidParameter);
    EXPECT_EQ(GdipGetImageEncoders(count, size, nullptr), InvalidParameter);
    EXPECT_EQ(GdipGetImageEncodersSize(nullptr, &size), InvalidParameter);
    EXPECT_EQ(GdipGetImageEncodersSize(&count, nullptr), InvalidParameter);
}

TEST_F(EncoderListTest, SizeCoversRecordsStringsAndSignatures) {
    ASSERT_EQ(GdipGetImageEncodersSize(&count, &size), Ok);
    std::size_t expected = 0;
    for (const ExpectedCodec& e : expectedCodecs()) {
        expected += sizeof(ImageCodecInfo);
        for (const auto* s : {&e.name, &e.description, &e.extensions, &e.mime}) {
            expected += (s->size() + 1) * sizeof(WCHAR);
        }
        // Counted twice, once for the pattern and once for the mask: GIF takes 2 × 2 × 6 = 24
        // bytes.
        expected += 2 * e.signatures.size() * e.signatures[0].size();
    }
    // Exact equality means that the block has no padding between its parts or at its end.
    EXPECT_EQ(size, expected);
}

} // namespace
} // namespace EncoderTests
