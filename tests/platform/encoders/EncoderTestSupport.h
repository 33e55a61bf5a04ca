#pragma once
// Fixture and helpers of the encoder tests: bitmaps over test-owned memory
// (their bytes are exactly what the test wrote), encoder lookup by MIME type,
// parameter lists and a one-call save into a TestStream.

#include "FormatReaders.h"
#include "platform/GdiplusFlat.h"
#include "platform/GdiplusImaging.h"
#include "platform/GdiplusInit.h"
#include "support/GdiplusSession.h"
#include "support/TestStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace EncoderTests {

using namespace Gdiplus;
using TestSupport::TestStream;

using EncoderTest = TestSupport::GdiplusTest;

// A bitmap aliasing a zeroed buffer owned by this object (top-down rows).
class TestBitmap {
public:
    TestBitmap(UINT width, UINT height, PixelFormat format);
    ~TestBitmap();
    TestBitmap(const TestBitmap&) = delete;
    TestBitmap& operator=(const TestBitmap&) = delete;

    GpImage* image() const { return bitmap_; }
    GpBitmap* bitmap() const { return bitmap_; }
    UINT width() const { return width_; }
    UINT height() const { return height_; }
    BYTE* row(UINT y) { return memory_.data() + std::size_t{y} * stride_; }

    // Stores colour c at (x, y) in the bitmap's own layout: B,G,R(,A) bytes for
    // 24/32-bit formats (32bppPARGB takes c as already premultiplied), the
    // low bits of c as the index for indexed formats.
    void put(UINT x, UINT y, ARGB c);
    void fill(const std::function<ARGB(UINT, UINT)>& colourAt);
    void setPalette(const std::vector<ARGB>& entries);
    void setResolution(REAL dpiX, REAL dpiY);

private:
    UINT width_, height_;
    PixelFormat format_;
    INT stride_;
    std::vector<BYTE> memory_;
    GpBitmap* bitmap_ = nullptr;
};

// A smooth test pattern: red follows x, green follows y, blue both; no channel
// wraps within 47 × 33 pixels.
ARGB patternColour(UINT x, UINT y);
// The pattern with alpha cycling 0, 128, 255 along the diagonals.
ARGB patternWithAlpha(UINT x, UINT y);

// The class id of the encoder with this MIME type (fails the test if none).
CLSID encoderClsid(const std::u16string& mime);

// An EncoderParameters record of Long parameters; the values live here.
class Params {
public:
    Params(std::initializer_list<std::pair<GUID, ULONG>> longs);
    Params(const Params&) = delete;
    Params& operator=(const Params&) = delete;
    const EncoderParameters* get() const {
        return reinterpret_cast<const EncoderParameters*>(storage_.data());
    }

private:
    std::vector<ULONG> values_;
    std::vector<std::uint64_t> storage_; // 8-aligned EncoderParameters bytes
};

// Saves image with the encoder of mime into stream; returns the status.
Status saveTo(TestStream& stream, GpImage* image, const std::u16string& mime,
              const EncoderParameters* params = nullptr);
// Saves into a fresh stream and returns its bytes (the status must be Ok).
Bytes saved(GpImage* image, const std::u16string& mime, const EncoderParameters* params = nullptr);

// Writes bytes to $PLENZO_TEST_OUTPUT/name (or the working directory) for a
// look with an image viewer.
void keep(const Bytes& bytes, const std::string& name);

} // namespace EncoderTests
