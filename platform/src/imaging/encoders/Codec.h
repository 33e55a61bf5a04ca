#pragma once
// The built-in encoders: what GdipGetImageEncoders reports about each and the
// functions that write it.

#include "imaging/encoders/SourceImage.h"
#include "platform/GdiplusImaging.h"

#include <memory>
#include <span>

namespace Gdiplus::Encoders {

// The open file of a multi-frame save. It holds its own reference on the
// stream from the first frame until finish() (or destruction, which finishes).
class FrameSession {
public:
    virtual ~FrameSession() = default;
    // Appends image as the next frame. A failure before anything was written
    // (invalid parameters, an image that cannot be locked) leaves the session
    // intact; a failure while writing makes it broken().
    virtual Status addFrame(const SourceImage& image, const EncoderParameters* params) = 0;
    // True once a frame broke off half-written: the file cannot take more frames
    // and should be finished where it stands.
    virtual bool broken() const = 0;
    // Completes the file and releases the stream; later calls answer Ok.
    virtual Status finish() = 0;
};

// Writes image as one complete file at the stream's current position.
using EncodeFn = Status (*)(const SourceImage& image, IStream* stream,
                            const EncoderParameters* params);
// Writes first as frame 1 and hands back the open session.
using BeginSessionFn = Status (*)(const SourceImage& first, IStream* stream,
                                  const EncoderParameters* params,
                                  std::unique_ptr<FrameSession>& session);

struct Codec {
    CLSID clsid;
    GUID formatId;
    const WCHAR* codecName;
    const WCHAR* formatDescription;
    const WCHAR* filenameExtension;
    const WCHAR* mimeType;
    DWORD sigCount;
    DWORD sigSize;
    // sigCount × sigSize bytes; every mask byte is 0xFF.
    const BYTE* sigPattern;
    EncodeFn encode;
    // Null when the format cannot hold several frames.
    BeginSessionFn beginSession;
};

// In the order GDI+ lists them: BMP, JPEG, GIF, TIFF, PNG.
std::span<const Codec> codecs();
const Codec* findCodec(const CLSID& clsid);

// Flags of every built-in codec: Encoder | Decoder | SupportBitmap | Builtin.
constexpr DWORD kBuiltinCodecFlags = ImageCodecFlagsEncoder | ImageCodecFlagsDecoder |
                                     ImageCodecFlagsSupportBitmap | ImageCodecFlagsBuiltin;

} // namespace Gdiplus::Encoders
