// GIF89a through giflib: one image, no interlace, a global colour table.
// 8bppIndexed keeps its palette and indices; the table is the smallest power
// of two that holds the palette, padded with black, and the lowest index whose
// alpha is 0 becomes the transparent index (graphic control extension). Every
// other format is reduced to the fixed halftone palette (HalftonePalette.h:
// nearest colour, no dithering); its alpha is not carried over.

#include "imaging/encoders/FormatEncoders.h"
#include "imaging/encoders/HalftonePalette.h"
#include "imaging/encoders/IndexRows.h"
#include "imaging/encoders/StreamSink.h"

#include <gif_lib.h>

#include <memory>
#include <optional>
#include <vector>

namespace Gdiplus::Encoders {
namespace {

constexpr UINT kMaxGifSide = 0xFFFF;

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};
struct MapFreer {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

int onWrite(GifFileType* gif, const GifByteType* data, int length) {
    auto* sink = static_cast<StreamSink*>(gif->UserData);
    return length >= 0 && sink->write(data, static_cast<std::size_t>(length)) == Ok ? length : 0;
}

int tableSizeFor(std::size_t entries) {
    int size = 2;
    while (static_cast<std::size_t>(size) < entries) {
        size *= 2;
    }
    return size;
}

} // namespace

Status encodeGif(const SourceImage& image, IStream* stream, const EncoderParameters*) {
    if (image.width > kMaxGifSide || image.height > kMaxGifSide) {
        return ValueOverflow;
    }
    const bool keepsIndices = image.format == PixelFormat8bppIndexed;
    std::vector<ARGB> palette;
    std::optional<int> transparent;
    if (keepsIndices) {
        if (Status s = readPalette(image, palette); s != Ok) {
            return s;
        }
        for (std::size_t i = 0; i < palette.size() && !transparent; ++i) {
            if ((palette[i] >> 24) == 0) {
                transparent = static_cast<int>(i);
            }
        }
    } else {
        palette.assign(halftonePalette().begin(), halftonePalette().end());
    }

    const int tableSize = tableSizeFor(palette.size());
    const std::unique_ptr<ColorMapObject, MapFreer> map(GifMakeMapObject(tableSize, nullptr));
    if (!map) {
        return OutOfMemory;
    }
    for (int i = 0; i < tableSize; ++i) {
        const ARGB c = static_cast<std::size_t>(i) < palette.size()
                           ? palette[static_cast<std::size_t>(i)]
                           : 0xFF000000u;
        map->Colors[i] = {static_cast<GifByteType>(c >> 16), static_cast<GifByteType>(c >> 8),
                          static_cast<GifByteType>(c)};
    }

    StreamSink sink(stream);
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(EGifOpen(&sink, &onWrite, &error));
    if (!gif) {
        return OutOfMemory;
    }
    EGifSetGifVersion(gif.get(), true);
    const int width = static_cast<int>(image.width);
    const int height = static_cast<int>(image.height);
    // Colour resolution 8 bits; background index 0.
    bool ok = EGifPutScreenDesc(gif.get(), width, height, 8, 0, map.get()) == GIF_OK;
    if (ok && transparent) {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.UserInputFlag = false;
        control.DelayTime = 0;
        control.TransparentColor = *transparent;
        GifByteType bytes[4];
        const auto length = EGifGCBToExtension(&control, bytes);
        ok = EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), bytes) ==
             GIF_OK;
    }
    ok = ok && EGifPutImageDesc(gif.get(), 0, 0, width, height, false, nullptr) == GIF_OK;

    IndexRows rows(image, keepsIndices ? IndexMapping::SourceIndices : IndexMapping::Halftone);
    for (UINT y = 0; ok && y < image.height; ++y) {
        const BYTE* row = rows.row(y);
        if (row == nullptr) {
            return rows.status();
        }
        // EGifPutLine masks the indices in place: the row is IndexRows' own copy.
        ok = EGifPutLine(gif.get(), const_cast<GifPixelType*>(row), width) == GIF_OK;
    }
    if (!ok) {
        return sink.status() != Ok ? sink.status() : GenericError;
    }
    // Closing writes the trailer and frees the handle, whatever it answers.
    if (EGifCloseFile(gif.release(), &error) != GIF_OK) {
        return sink.status() != Ok ? sink.status() : GenericError;
    }
    return sink.flush();
}

} // namespace Gdiplus::Encoders
