#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class GfxImageColorMap;
class GfxState;

namespace PdfRender {

// Rows of 8-bit samples in an ICC-based color space converted to RGB bytes,
// byte for byte as the color map's getRGBLine converts them, but fast.
//
// Poppler builds its lcms transforms unoptimised: every pixel runs lcms's
// floating-point pipeline (tone curves through pow), about 0.2 us a pixel. An
// optimised transform is some 20 times faster but rounds about one channel in
// a hundred one step away on matrix-shaper profiles, so the pixels would
// change. This converter keeps Poppler's exact transform and runs it only on
// colors it has not seen recently: photographs hold a few hundred thousand
// distinct colors among millions of pixels, and a direct-mapped table of
// recent colors answers the rest. Gray needs no table of recent colors:
// all 256 values are converted when the transform is made.
class IccRowTransform {
public:
    // transform is an lcms transform from `components` bytes per pixel to
    // 8-bit RGB; the converter owns it.
    IccRowTransform(void* transform, int components);
    ~IccRowTransform();
    IccRowTransform(const IccRowTransform&) = delete;
    IccRowTransform& operator=(const IccRowTransform&) = delete;

    int components() const { return comps; }

    // Converts `length` pixels of `in` (components() bytes each) to RGB
    // triples in `rgb`.
    void convert(const std::uint8_t* in, std::uint8_t* rgb, int length);

    // Pixels that went through the lcms transform so far (the rest were
    // answered from the table of recent colors).
    std::size_t transformedPixels() const { return transformed; }

private:
    struct TransformDeleter {
        void operator()(void* transform) const;
    };
    std::unique_ptr<void, TransformDeleter> transform;
    int comps;
    std::size_t transformed = 0;
    // Gray: the RGB of every sample value, three bytes each.
    std::vector<std::uint8_t> grayTable;
    // Three or four components: per slot, the color's samples in the high
    // 32 bits, a used bit (bit 24) and the RGB in the low 24 bits.
    std::vector<std::uint64_t> recent;
    // Pixels of the row being converted that the table did not know.
    std::vector<std::uint8_t> missIn;
    std::vector<std::uint8_t> missOut;
    std::vector<int> missAt;
};

// The converter for images of colorMap drawn in state, made with the
// parameters Poppler's ICC-based color space makes its row transform with
// (the state's display profile or sRGB, the state's rendering intent, black
// point compensation). Null for a color map it does not handle: not
// ICC-based, not 8 bits per component, a Decode array other than [0 1], a
// profile lcms does not read; those keep Poppler's conversion.
//
// Converters are kept per thread, the four used last, keyed by the bytes of
// the source and display profiles and the intent: the pointer stays valid
// until the next call on the same thread.
IccRowTransform* iccRowTransformFor(GfxImageColorMap& colorMap, GfxState& state);

} // namespace PdfRender
