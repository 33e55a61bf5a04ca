// Encoding a page into the output stream: the encoder by MIME type, its
// parameters, and the single-image and multi-frame saves.
#include "Core/Exception.h"
#include "Core/Messages.h"
#include "Core/VariantArray.h"
#include "platform/Gdiplus.h"
#include "platform/GdiplusImaging.h"
#include "raster/BitmapOutputContext.h"
#include "raster/ComPtr.h"
#include "raster/EncoderParameterBlock.h"
#include "raster/OutputFormat.h"
#include "raster/RasterStatus.h"
#include "raster/StreamToIStreamAdaptor.h"
#include "raster/TransparentGifPage.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

namespace Drawing::GDIPLUS {

namespace {

constexpr const char* kSourceUnit = "BitmapOutputContext";

// The PNG encoder is asked for 16 bits; it follows the bitmap's own depth.
constexpr ULONG kPngColorDepth = 16;

Gdiplus::GpImage* nativeOf(Gdiplus::Bitmap* bitmap) {
    return bitmap != nullptr ? bitmap->GetNativeImage() : nullptr;
}

// Saves image as a complete image (or the first frame of a multi-frame one)
// at the stream's current position, through an adaptor made for this save
// alone. The adaptor is destroyed when the last reference goes: ours at the
// end of this call, or the encoder's own when it keeps a multi-frame file open.
Gdiplus::Status saveToStream(Gdiplus::Bitmap* image, Core::IO::Stream& stream, const CLSID& encoder,
                             const Gdiplus::EncoderParameters* parameters) {
    // Owned here until the COM count owns it.
    std::unique_ptr<StreamToIStreamAdaptor> fresh(new StreamToIStreamAdaptor(&stream));
    const IStreamPtr target(fresh.get());
    if (!target) {
        return Gdiplus::InvalidParameter;
    }
    static_cast<void>(fresh.release()); // the COM count owns it now
    return Gdiplus::GdipSaveImageToStream(nativeOf(image), target.get(), &encoder, parameters);
}

} // namespace

bool BitmapOutputContext::getEncoderClsid(const WCHAR* wanted, unsigned char* clsid) {
    UINT count = 0;
    UINT size = 0;
    if (!Raster::succeeded(Gdiplus::GdipGetImageEncodersSize(&count, &size),
                           "GdipGetImageEncodersSize") ||
        size == 0 || static_cast<std::size_t>(size) < count * sizeof(Gdiplus::ImageCodecInfo)) {
        return false;
    }
    // Records first, their strings after them, in one block aligned for the
    // records.
    const std::size_t units = (size + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t);
    const std::unique_ptr<std::max_align_t[]> block(new (std::nothrow) std::max_align_t[units]);
    if (!block) {
        return false;
    }
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(block.get());
    if (!Raster::succeeded(Gdiplus::GdipGetImageEncoders(count, size, codecs),
                           "GdipGetImageEncoders")) {
        return false;
    }
    const std::u16string_view mimeType(wanted);
    for (UINT i = 0; i < count; ++i) {
        if (codecs[i].MimeType != nullptr && mimeType == codecs[i].MimeType) {
            std::memcpy(clsid, &codecs[i].Clsid, sizeof(CLSID));
            return true;
        }
    }
    return false;
}

bool BitmapOutputContext::writeToBuffer(Gdiplus::Bitmap* image, Gdiplus::Bitmap* frame,
                                        bool firstFrame, bool lastFrame) {
    const Raster::OutputFormat format = Raster::outputFormatFor(mimeType);
    const std::u16string encoderMimeType(format.encoderMimeType);
    CLSID encoder{};
    if (!getEncoderClsid(encoderMimeType.c_str(), reinterpret_cast<unsigned char*>(&encoder))) {
        Core::raise(
            Core::Exception(Core::Messages::EncoderNotFound, Core::VariantArray().add(mimeType)),
            kSourceUnit, __LINE__);
    }

    // A frame of a multi-frame sequence, unless it is the only one.
    const bool multiFrame = frame != nullptr && !(firstFrame && lastFrame);
    Raster::EncoderParameterBlock parameters;
    int saveFlag = -1;
    switch (format.parameter) {
    case Raster::FormatParameter::None:
        break;
    case Raster::FormatParameter::ColorDepth:
        parameters.add(Gdiplus::EncoderColorDepth, kPngColorDepth);
        break;
    case Raster::FormatParameter::Quality:
        // A Long value: the quality's 32 bits as they are.
        parameters.add(Gdiplus::EncoderQuality, static_cast<ULONG>(encodingProperties.jpegQuality));
        break;
    case Raster::FormatParameter::Compression: {
        const auto compression = Raster::tiffCompressionFor(encodingProperties.tiffCompression);
        if (!compression) {
            Core::raise(
                Core::Exception(Core::Messages::TiffCompressionInvalid,
                                Core::VariantArray().add(encodingProperties.tiffCompression)),
                kSourceUnit, __LINE__);
        }
        parameters.add(Gdiplus::EncoderCompression, static_cast<ULONG>(*compression));
        if (multiFrame) {
            saveFlag = parameters.add(Gdiplus::EncoderSaveFlag,
                                      firstFrame ? Gdiplus::EncoderValueMultiFrame
                                                 : Gdiplus::EncoderValueFrameDimensionPage);
        }
        break;
    }
    }

    bool saved = false;
    if (frame != nullptr && !firstFrame) {
        saved = Raster::succeeded(
            Gdiplus::GdipSaveAddImage(nativeOf(image), nativeOf(frame), parameters.get()),
            "GdipSaveAddImage");
    } else {
        Core::IO::Stream& stream = *outputStream;
        Core::AutoPtr<Gdiplus::Bitmap> indexed;
        Gdiplus::Bitmap* source = image;
        if (encodingProperties.transparentBackground && mimeType.str() == Raster::kGifMimeType &&
            image != nullptr) {
            indexed = Raster::indexTransparentGifPage(*image, paletteBuffer, kSourceUnit);
            source = indexed.get();
        }
        saved = Raster::succeeded(saveToStream(source, stream, encoder, parameters.get()),
                                  "GdipSaveImageToStream");
    }
    if (!saved) {
        Core::raise(Core::Exception(Core::Messages::ImageSaveFailed), kSourceUnit, __LINE__);
    }

    if (lastFrame && !firstFrame) {
        if (saveFlag >= 0) {
            parameters.setValue(saveFlag, Gdiplus::EncoderValueFlush);
        }
        if (!Raster::succeeded(Gdiplus::GdipSaveAdd(nativeOf(image), parameters.get()),
                               "GdipSaveAdd")) {
            Core::raise(Core::Exception(Core::Messages::ImageSaveFailed), kSourceUnit, __LINE__);
        }
    }
    return true;
}

} // namespace Drawing::GDIPLUS
