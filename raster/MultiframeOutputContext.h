#pragma once

#include "raster/BitmapOutputContext.h"

namespace Drawing::GDIPLUS {

// Writes all pages of a document as the frames of one image in one stream,
// as multi-page TIFF needs. Pages are drawn as in BitmapOutputContext, but
// each finished page is written one page late, when it is known to be the
// first, a middle or the last frame: the first frame opens a multi-frame file
// on the first page's bitmap, every further page is added to it, and
// endDocument writes the last page and closes the file. Nothing reaches the
// stream before the second endPage (or, for one page, before endDocument).
//
// Only TIFF takes frames: with another format a one-page document is written
// normally, and a second page fails with 36009 after the first was written.
// Destroying the context without endDocument leaves the last page unwritten
// and the file unclosed. The selected page of the base plays no part: every
// page becomes a frame.
class PLENZO_API MultiframeOutputContext : public BitmapOutputContext {
public:
    static SmartPtr<Drawing::IOutputContext>
    create(const Core::String& mimeType, SmartPtr<Core::IO::Stream> stream,
           const Drawing::ImageEncodingProperties& properties);

    MultiframeOutputContext(const Core::String& mimeType, SmartPtr<Core::IO::Stream> stream,
                            const Drawing::ImageEncodingProperties& properties);
    MultiframeOutputContext(const MultiframeOutputContext& other);
    MultiframeOutputContext& operator=(const MultiframeOutputContext& other);
    ~MultiframeOutputContext() override;

    // Keeps the finished page and writes the one before it. A page whose
    // bitmap could not be made (too large, or of no size) raises 36009 at
    // once and is not kept: the pages before it stay pending and the next
    // page follows them, so a page that fails costs only its own frame.
    void endPage() override;
    // As endPage, with a page drawn elsewhere (on another thread's context,
    // already rescaled) instead of this context's own page.
    void addFrame(const AutoPtr<Gdiplus::Bitmap>& page);
    // Writes the last page and closes the file; nothing when no page ended.
    void endDocument() override;

private:
    // Writes the page held in lastPage; false (and nothing written) without
    // an output stream.
    bool saveFrame(bool lastFrame);

    // Each shares the handle of the page bitmap it refers to, so the pixels of
    // the pages (rescaled ones included) stay valid while they are held.
    AutoPtr<Gdiplus::Bitmap> lastPage;     // ended, not yet written
    AutoPtr<Gdiplus::Bitmap> firstPage;    // kept to the end: the file is open on it
    AutoPtr<Gdiplus::Bitmap> encoderImage; // the first frame that the encoder holds open
};

} // namespace Drawing::GDIPLUS
