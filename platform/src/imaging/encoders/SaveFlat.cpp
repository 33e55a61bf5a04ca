// GdipSaveImageToStream, GdipSaveAddImage, GdipSaveAdd: picking the encoder and
// running the multi-frame protocol Save(MultiFrame) → SaveAddImage(Page) × n →
// SaveAdd(Flush).

#include "core/Api.h"
#include "imaging/encoders/Codec.h"
#include "imaging/encoders/EncoderParams.h"
#include "imaging/encoders/MultiFrameSessions.h"

#include <optional>

namespace Gdiplus {
namespace {

using namespace Encoders;

// Every check and the reading of the source image come before forgetImage, so a save refused for a
// bad argument, an unknown encoder or an unreadable image returns before it reaches an open
// session.
Status saveToStream(GpImage* image, IStream* stream, const CLSID* clsid,
                    const EncoderParameters* params) {
    if (image == nullptr || stream == nullptr || clsid == nullptr) {
        return InvalidParameter;
    }
    const Codec* codec = findCodec(*clsid);
    if (codec == nullptr) {
        return UnknownImageFormat;
    }
    SourceImage source;
    if (Status s = describeImage(image, source); s != Ok) {
        return s;
    }
    std::optional<ULONG> saveFlag;
    // A codec without beginSession never has its save flag read: saveFlag stays empty and the
    // image goes to encode as a single picture.
    if (codec->beginSession != nullptr) {
        if (Status s = findLong(params, EncoderSaveFlag, saveFlag); s != Ok) {
            return s;
        }
    }
    // A new save on the image ends whatever session it had open.
    forgetImage(image);
    // An empty optional compares unequal to any value, so a save without the flag falls through to
    // the single-image path.
    if (saveFlag == static_cast<ULONG>(EncoderValueMultiFrame)) {
        std::unique_ptr<FrameSession> session;
        if (Status s = codec->beginSession(source, stream, params, session); s != Ok) {
            return s;
        }
        // Registered only once beginSession has succeeded, so saveAddImage cannot pick up a
        // session that failed to start.
        openSession(image, std::move(session));
        return Ok;
    }
    return codec->encode(source, stream, params);
}

Status saveAddImage(GpImage* image, GpImage* newImage, const EncoderParameters* params) {
    if (image == nullptr || newImage == nullptr) {
        return InvalidParameter;
    }
    // The shared pointer held here keeps the session object alive until this function returns,
    // even when closeSession is called below.
    const std::shared_ptr<FrameSession> session = findSession(image);
    if (!session) {
        return WrongState;
    }
    std::optional<ULONG> saveFlag;
    if (Status s = findLong(params, EncoderSaveFlag, saveFlag); s != Ok) {
        return s;
    }
    // A missing flag is accepted as a page; any other value is refused before the new image is
    // looked at.
    if (saveFlag && *saveFlag != static_cast<ULONG>(EncoderValueFrameDimensionPage)) {
        return InvalidParameter;
    }
    SourceImage source;
    if (Status s = describeImage(newImage, source); s != Ok) {
        return s;
    }
    const Status s = session->addFrame(source, params);
    // A failed frame does not by itself end the session. Only one that leaves it broken does, as
    // when a TIFF frame fails after it was started; the caller still gets the frame's own status.
    if (session->broken()) {
        closeSession(image);
    }
    return s;
}

Status saveAdd(GpImage* image, const EncoderParameters* params) {
    if (image == nullptr) {
        return InvalidParameter;
    }
    if (!findSession(image)) {
        return WrongState;
    }
    std::optional<ULONG> saveFlag;
    if (Status s = findLong(params, EncoderSaveFlag, saveFlag); s != Ok) {
        return s;
    }
    // Stricter than saveAddImage: an empty flag also differs from Flush and is refused, which
    // leaves the session open.
    if (saveFlag != static_cast<ULONG>(EncoderValueFlush)) {
        return InvalidParameter;
    }
    return closeSession(image);
}

} // namespace

extern "C" {

Status WINGDIPAPI GdipSaveImageToStream(GpImage* image, IStream* stream,
                                        GDIPCONST CLSID* clsidEncoder,
                                        GDIPCONST EncoderParameters* encoderParams) {
    return detail::apiCall(
        [&] { return saveToStream(image, stream, clsidEncoder, encoderParams); });
}

Status WINGDIPAPI GdipSaveAddImage(GpImage* image, GpImage* newImage,
                                   GDIPCONST EncoderParameters* encoderParams) {
    return detail::apiCall([&] { return saveAddImage(image, newImage, encoderParams); });
}

Status WINGDIPAPI GdipSaveAdd(GpImage* image, GDIPCONST EncoderParameters* encoderParams) {
    return detail::apiCall([&] { return saveAdd(image, encoderParams); });
}

} // extern "C"

} // namespace Gdiplus
