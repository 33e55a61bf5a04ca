// GdipGetImageEncodersSize / GdipGetImageEncoders: the codec records followed,
// in the same caller-owned block, by their strings and then their signature
// bytes (strings first keeps every WCHAR 2-byte aligned).

#include "core/Api.h"
#include "imaging/encoders/Codec.h"

#include <cstring>
#include <string_view>

namespace Gdiplus {
namespace {

using Encoders::Codec;

// The extra unit is the terminating zero, which is copied too: u"BMP" takes (3 + 1) × 2 = 8 bytes.
std::size_t stringBytes(const WCHAR* s) {
    return (std::u16string_view(s).size() + 1) * sizeof(WCHAR);
}

std::size_t codecStringBytes(const Codec& c) {
    return stringBytes(c.codecName) + stringBytes(c.formatDescription) +
           stringBytes(c.filenameExtension) + stringBytes(c.mimeType);
}

// Covers all of the codec's signatures together, so GIF with two of six bytes gives 12.
std::size_t signatureBytes(const Codec& c) {
    return static_cast<std::size_t>(c.sigCount) * c.sigSize;
}

// Total block size: small and fixed, well inside UINT.
UINT listBytes() {
    std::size_t total = 0;
    for (const Codec& c : Encoders::codecs()) {
        // Signature bytes count twice, once for the pattern and once for the equally long mask.
        // This sum must match what GdipGetImageEncoders lays out, or its writes would run past the
        // block.
        total += sizeof(ImageCodecInfo) + codecStringBytes(c) + 2 * signatureBytes(c);
    }
    return static_cast<UINT>(total);
}

// Copies bytes to cursor and returns where they landed.
template <class T> const T* place(BYTE*& cursor, const T* data, std::size_t bytes) {
    std::memcpy(cursor, data, bytes);
    const T* where = reinterpret_cast<const T*>(cursor);
    // The cursor is a reference, so each call starts where the previous one ended.
    cursor += bytes;
    return where;
}

} // namespace

extern "C" {

Status WINGDIPAPI GdipGetImageEncodersSize(UINT* numEncoders, UINT* size) {
    return detail::apiCall([&] {
        if (numEncoders == nullptr || size == nullptr) {
            return InvalidParameter;
        }
        *numEncoders = static_cast<UINT>(Encoders::codecs().size());
        *size = listBytes();
        return Ok;
    });
}

Status WINGDIPAPI GdipGetImageEncoders(UINT numEncoders, UINT size, ImageCodecInfo* encoders) {
    return detail::apiCall([&] {
        const auto list = Encoders::codecs();
        // Both values must equal what GdipGetImageEncodersSize reports; even a larger block is
        // refused, and nothing has been written at that point.
        if (encoders == nullptr || numEncoders != list.size() || size != listBytes()) {
            return InvalidParameter;
        }
        // The strings start directly behind the last record.
        BYTE* cursor = reinterpret_cast<BYTE*>(encoders + list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Codec& c = list[i];
            ImageCodecInfo& info = encoders[i];
            info.Clsid = c.clsid;
            info.FormatID = c.formatId;
            // The record's pointers lead into the caller's own block, so the strings live exactly
            // as long as it does and are not freed one by one.
            info.CodecName = place(cursor, c.codecName, stringBytes(c.codecName));
            info.DllName = nullptr;
            info.FormatDescription =
                place(cursor, c.formatDescription, stringBytes(c.formatDescription));
            info.FilenameExtension =
                place(cursor, c.filenameExtension, stringBytes(c.filenameExtension));
            info.MimeType = place(cursor, c.mimeType, stringBytes(c.mimeType));
            info.Flags = Encoders::kBuiltinCodecFlags;
            info.Version = 1;
            info.SigCount = c.sigCount;
            info.SigSize = c.sigSize;
        }
        // A second pass, because the cursor has to be past the strings of every codec before the
        // first signature goes in.
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Codec& c = list[i];
            const std::size_t bytes = signatureBytes(c);
            encoders[i].SigPattern = place(cursor, c.sigPattern, bytes);
            // place() has already moved the cursor past the pattern, so the mask lands right
            // behind it and the cursor needs its own step afterwards.
            std::memset(cursor, 0xFF, bytes);
            encoders[i].SigMask = cursor;
            cursor += bytes;
        }
        return Ok;
    });
}

} // extern "C"

} // namespace Gdiplus
