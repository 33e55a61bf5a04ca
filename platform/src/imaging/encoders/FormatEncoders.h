/*
 * Declares the functions whose addresses fill the codec table, so their signatures must stay
 * identical to EncodeFn and BeginSessionFn.
 */
#pragma once
// Entry points of the per-format encoders (one source file each).

#include "imaging/encoders/Codec.h"

namespace Gdiplus::Encoders {

Status encodeBmp(const SourceImage& image, IStream* stream, const EncoderParameters* params);
Status encodeJpeg(const SourceImage& image, IStream* stream, const EncoderParameters* params);
Status encodeGif(const SourceImage& image, IStream* stream, const EncoderParameters* params);
Status encodeTiff(const SourceImage& image, IStream* stream, const EncoderParameters* params);
Status encodePng(const SourceImage& image, IStream* stream, const EncoderParameters* params);

// The only session opener: the table's other rows hold null in beginSession, which marks them as
// single-frame formats.
Status beginTiffSession(const SourceImage& first, IStream* stream, const EncoderParameters* params,
                        std::unique_ptr<FrameSession>& session);

} // namespace Gdiplus::Encoders
