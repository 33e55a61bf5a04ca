#pragma once

#include "Core/ByteArray.h"
#include "Core/IO/Stream.h"
#include "Core/String.h"
#include "Drawing/ImageEncodingProperties.h"
#include "graphics/GraphicsOutputContext.h"
#include "graphics/PlenzoExport.h"
#include "platform/WinTypes.h"

namespace Gdiplus {
class Bitmap;
}

namespace Drawing {
class Bitmap;
}

namespace Drawing::GDIPLUS {

// An output context that paints every page on an in-memory bitmap and, at the
// end of the page, encodes it into a stream: PNG, JPEG, TIFF, GIF or BMP by
// MIME type ("application/vnd.ibm.iocap" is served with BMP bytes).
//
// Page units are 1/96 inch at zoom 100 %: a page of w x h units becomes a
// bitmap of w * zoom/100 * dpi/96 pixels across (truncated), and the world
// transform maps the page onto the whole bitmap. Each startPage makes a new
// bitmap and a new Graphics on it, cleared to opaque white or, with a
// transparent background, to transparent black; the inherited drawing state
// (stroke, fill, font, matrix, clip) carries over from page to page.
//
// Written pages reach the stream in page order, one complete image per page
// and nothing between them. With a selected page (zero-based, not negative)
// only that page is encoded; the others are drawn and dropped.
//
// Copies share the stream and the current page bitmap. One thread at a time.
class PLENZO_API BitmapOutputContext : public GraphicsOutputContext {
public:
    // The image filter applied to images drawn on the page: radius 0 means no
    // blur, mode 0 no filtering.
    class FilterParams {
    public:
        float radius = 0.0f; // pixels
        int mode = 0;
    };

    // Writes nothing and looks up no encoder: an unknown MIME type fails at the
    // first page that is written. For "image/jpeg" the transparent background
    // is switched off (JPEG has no alpha) and a warning is logged.
    // selectedPage: the zero-based number of the only page to write, or a
    // negative number for every page.
    BitmapOutputContext(const Core::String& mimeType, SmartPtr<Core::IO::Stream> stream,
                        const Drawing::ImageEncodingProperties& properties, int selectedPage);
    BitmapOutputContext(const BitmapOutputContext& other);
    BitmapOutputContext& operator=(const BitmapOutputContext& other);
    // Writes nothing: a page that was started and not ended is lost.
    ~BitmapOutputContext() override;

    void startDocument() override;
    void endDocument() override;
    // A new page bitmap sized from the page size, resolution and zoom, and the
    // anti-aliasing from the properties or the configuration.
    void startPage(const Drawing::SizeF& size) override;
    // Rescales the page when a target size is set, then encodes it into the
    // stream when it is the selected page (or every page is written).
    void endPage() override;

    // Draws the image as every context does, then, while a filter is on,
    // post-processes the whole page as drawn so far:
    // - mode 1, radius not 0: the page becomes a blurred copy of itself, its
    //   opacity blurred too (black and transparent count as white);
    // - mode 2, radius not 0: a soft shadow, black with the page's opacity
    //   blurred;
    // - mode 2, radius 0: the page's opacity mask (black where opaque, white
    //   where transparent) is drawn at (trunc(x), trunc(y)) in the space of
    //   the matrix;
    // - mode 1 with radius 0, and other modes: nothing more.
    // A radius the blur refuses (10.1 and more, below -0.3) skips the filter
    // with a trace.
    void drawImage(SmartPtr<Drawing::Image> image, float x, float y, float width, float height,
                   int mode) override;

    // Resolution of the current page in dots per inch; set at every startPage
    // (0 before the first one).
    virtual float getDpiX();
    virtual float getDpiY();

    // The settings as this context uses them (the JPEG rule applied).
    const Drawing::ImageEncodingProperties& getImageEncodingProperties() const;
    // Applies to the images drawn after it, until the next call.
    void enableFilter(FilterParams params);
    // The stream given to the constructor.
    SmartPtr<Core::IO::Stream> getBitmapStream();

protected:
    // The page surface and the anti-aliasing choice of every startPage.
    void initialize(float width, float height);
    // A new page bitmap and Graphics for a page of width x height units.
    void createGraphicsOnBitmap(float width, float height);
    // Resamples the finished page to the target size, when one is set.
    void rescaleBitmap();
    // A new bitmap with the page reduced to fewer colors by the color
    // reduction mode, with the source's resolution; the source is not
    // changed. 1: black and white (1 bit per pixel: white, black); 8: 256
    // colors learned by NeuQuant (8 bits per pixel); -24: gray, in the
    // source's pixel format; -8: 256 grays. An empty handle for mode 24 (no
    // reduction) and when GDI+ cannot read the source or make the result.
    // Raises 36011 with the mode for any other mode, and
    // Core::NullPointerException for a null source.
    AutoPtr<Gdiplus::Bitmap> processColorReduction(Gdiplus::Bitmap* source);
    // Encodes image into the stream (frame null), or writes one frame of a
    // multi-frame image begun on image (frame is image for the first frame).
    // Returns true; every failure is raised: 36008 no encoder for the MIME
    // type, 36010 a TIFF compression outside 0 to 4, 36009 a failed save.
    bool writeToBuffer(Gdiplus::Bitmap* image, Gdiplus::Bitmap* frame, bool firstFrame,
                       bool lastFrame);

    Core::String mimeType;
    Drawing::ImageEncodingProperties encodingProperties;
    SmartPtr<Core::IO::Stream> outputStream;
    // The palette (a GDI+ ColorPalette) of the last transparent GIF page written.
    Core::ByteArray paletteBuffer;
    float dpiX = 0.0f;
    float dpiY = 0.0f;
    int pageIndex = 0; // zero-based number of the page being drawn
    int selectedPage;
    float pixelWidth = 0.0f; // size of the current page bitmap, before truncation
    float pixelHeight = 0.0f;
    FilterParams filter;
    // The pixel owner of the last rescaled page; each rescaled page bitmap also
    // keeps its own owner alive for as long as it lives.
    SmartPtr<Drawing::Bitmap> resampledPixels;
    AutoPtr<Gdiplus::Bitmap> pageBitmap;

private:
    // The 16-byte class id of the encoder with exactly this MIME type (case
    // matters) written to clsid; false when there is none.
    static bool getEncoderClsid(const WCHAR* mimeType, unsigned char* clsid);
    // The anti-aliasing property for a page: the one of the properties unless
    // its value is 0, else the one that "ImageOutputSmoothing" names.
    Drawing::DrawingProperty smoothingForPage() const;

    // Draws bitmap at its own pixel size with its top left corner at
    // (trunc(x), trunc(y)), through the drawing frame (clip and matrix).
    void drawGdiplusBitmap(AutoPtr<Gdiplus::Bitmap> bitmap, float x, float y);
    // New 24-bit bitmaps of the page's size (empty handles without a page):
    // the page's colors with black and transparent black made white; and its
    // opacity as gray, 255 - alpha (opaque black, transparent white), written
    // with the page's alpha when keepAlpha is set (a 24-bit bitmap keeps none
    // of it).
    AutoPtr<Gdiplus::Bitmap> getColorBitmap();
    AutoPtr<Gdiplus::Bitmap> getAlphaBitmap(bool keepAlpha);
};

} // namespace Drawing::GDIPLUS
