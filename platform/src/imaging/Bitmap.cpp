// Bitmap storage, pixel access and the drawing bracket.

#include "imaging/GpBitmap.h"

#include "imaging/PixelCodec.h"

#include <climits>
#include <cstring>
#include <vector>

namespace Gdiplus {

// Stores a bitmap's pixels and keeps them in step between Cairo, single-pixel access and LockBits
// callers. At creation the pixels are placed in a Cairo surface, in the caller's memory or in an
// owned buffer. Drawing takes its target from drawSurface and runs between beginDraw and endDraw,
// which refresh that target and bring the results back to the store. sourceSurface offers the same
// pixels for reading as an image. lockBits hands out a rectangle, converting it if the store
// differs, and unlockBits writes it back.
GpImage::~GpImage() = default;
GpBitmap::~GpBitmap() = default;

namespace detail {
namespace {

constexpr long long kMaxBytes = INT_MAX;
constexpr INT kCairoMaxSide = 32767;

// These formats live in a Cairo surface when create allocates the memory; the other supported ones
// get a plain buffer in their own format.
bool cairoStored(PixelFormat format) {
    return format == PixelFormat24bppRGB || format == PixelFormat32bppRGB ||
           format == PixelFormat32bppARGB || format == PixelFormat32bppPARGB;
}

// Expects a format Cairo can hold. Anything but premultiplied ARGB is taken as RGB24, so straight
// alpha passed here would lose its alpha.
cairo_format_t cairoFormatFor(PixelFormat storeFormat) {
    return storeFormat == PixelFormat32bppPARGB ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24;
}

// The store format Cairo uses for a GDI+ format (alpha formats premultiplied).
PixelFormat cairoStoreFormat(PixelFormat format) {
    return IsAlphaPixelFormat(format) ? PixelFormat32bppPARGB : PixelFormat32bppRGB;
}

} // namespace

// State of one open lock. With inPlace set, scan0 points into the store and nothing needs copying
// back; otherwise it points to the caller's buffer or to the one owned here, which is freed with
// the lock.
struct BitmapImpl::Lock {
    Rect rect;
    UINT flags = 0;
    PixelFormat format = 0;
    bool inPlace = false;
    BYTE* scan0 = nullptr;
    INT stride = 0;
    std::unique_ptr<BYTE[]> buffer;
};

BitmapImpl::~BitmapImpl() = default;

// On failure out is left alone. A given scan0 is kept as a pointer, not copied, so that memory
// must outlive the bitmap; stride is read only together with scan0.
Status BitmapImpl::create(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0,
                          std::unique_ptr<BitmapImpl>& out) {
    if (width <= 0 || height <= 0 || !isSupportedFormat(format)) {
        return InvalidParameter;
    }
    const long long minRow = rowBytes(format, width);
    // Rows are padded to a multiple of 4 bytes: 5 pixels at 24 bpp take 15 bytes, padded to 16.
    const long long paddedRow = (minRow + 3) / 4 * 4;
    // The row is tested first, so the product of two values within INT range cannot overflow long
    // long.
    if (paddedRow > kMaxBytes || paddedRow * height > kMaxBytes) {
        return OutOfMemory;
    }
    if (scan0 != nullptr) {
        // Widened before negating, because the negative of INT_MIN does not fit an INT.
        const long long absStride = stride < 0 ? -static_cast<long long>(stride) : stride;
        if (stride == 0 || absStride % 4 != 0 || absStride < minRow ||
            absStride * height > kMaxBytes) {
            return InvalidParameter;
        }
    }
    if (scan0 == nullptr && cairoStored(format) &&
        (width > kCairoMaxSide || height > kCairoMaxSide)) {
        return OutOfMemory;
    }

    std::unique_ptr<BitmapImpl> bitmap(new BitmapImpl());
    bitmap->width_ = width;
    bitmap->height_ = height;
    bitmap->format_ = format;
    bitmap->palette = Palette::defaultFor(format);
    if (scan0 != nullptr) {
        // Caller memory keeps its own layout, so a 24 bpp bitmap is stored as 24 bpp here but as
        // 32 bpp in the Cairo branch below.
        bitmap->storeFormat_ = format;
        bitmap->data_ = scan0;
        bitmap->stride_ = stride;
    } else if (cairoStored(format)) {
        bitmap->storeFormat_ = cairoStoreFormat(format);
        SurfacePtr surface(
            cairo_image_surface_create(cairoFormatFor(bitmap->storeFormat_), width, height));
        if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
            return OutOfMemory;
        }
        bitmap->data_ = cairo_image_surface_get_data(surface.get());
        // Cairo's stride, not paddedRow, describes these rows: 5 pixels of a 24 bpp bitmap take 20
        // bytes here, not 16.
        bitmap->stride_ = cairo_image_surface_get_stride(surface.get());
        bitmap->surface_ = std::move(surface);
    } else {
        bitmap->storeFormat_ = format;
        const size_t bytes = static_cast<size_t>(paddedRow) * static_cast<size_t>(height);
        // The trailing parentheses zero the buffer, and nothrow turns a failed allocation into the
        // null tested next.
        bitmap->ownedBytes_.reset(new (std::nothrow) BYTE[bytes]());
        if (!bitmap->ownedBytes_) {
            return OutOfMemory;
        }
        bitmap->data_ = bitmap->ownedBytes_.get();
        bitmap->stride_ = static_cast<INT>(paddedRow);
    }
    out = std::move(bitmap);
    return Ok;
}

ARGB BitmapImpl::getPixel(int x, int y) const {
    // Coordinates are not checked here; GdipBitmapGetPixel does that before calling.
    return readPixel(storeFormat_, row(y), x, palette);
}

void BitmapImpl::setPixel(int x, int y, ARGB color) {
    // Formats without alpha keep the colour bytes and drop the alpha.
    writePixel(storeFormat_, row(y), x, color, palette);
}

// Returns the first surface that exists, and otherwise makes one and keeps it for later calls.
// Null means an indexed format or a surface Cairo could not create.
cairo_surface_t* BitmapImpl::drawSurface() {
    if (IsIndexedPixelFormat(format_)) {
        return nullptr;
    }
    if (surface_) {
        return surface_.get();
    }
    if (direct_) {
        return direct_.get();
    }
    if (working_) {
        return working_.get();
    }
    // Drawing targets are viewed only where Cairo's layout is the caller's:
    // straight-alpha memory goes through the working surface however opaque
    // it is now, since a later draw may leave translucent pixels in it.
    const bool cairoLayout =
        storeFormat_ == PixelFormat32bppPARGB || storeFormat_ == PixelFormat32bppRGB;
    if (cairoLayout && stride_ > 0) {
        SurfacePtr view(cairo_image_surface_create_for_data(data_, cairoFormatFor(storeFormat_),
                                                            width_, height_, stride_));
        // A view that Cairo refuses is not an error; the working copy below takes its place.
        if (cairo_surface_status(view.get()) == CAIRO_STATUS_SUCCESS) {
            direct_ = std::move(view);
            return direct_.get();
        }
    }
    workingFormat_ = cairoStoreFormat(format_);
    SurfacePtr work(cairo_image_surface_create(cairoFormatFor(workingFormat_), width_, height_));
    if (cairo_surface_status(work.get()) != CAIRO_STATUS_SUCCESS) {
        return nullptr;
    }
    // The new copy holds none of the bitmap's pixels until beginDraw runs syncIn, so it must not
    // be drawn on before that.
    working_ = std::move(work);
    return working_.get();
}

// Has to follow drawSurface, which creates the surface refreshed here; without any surface it does
// nothing.
void BitmapImpl::beginDraw() {
    if (working_) {
        syncIn();
    } else if (cairo_surface_t* s = surface_ ? surface_.get() : direct_.get()) {
        // Pixels may have been written outside Cairo (SetPixel, LockBits, the
        // caller's own memory) since the last drawing call.
        cairo_surface_mark_dirty(s);
    }
}

void BitmapImpl::endDraw() {
    if (working_) {
        syncOut();
    } else if (cairo_surface_t* s = surface_ ? surface_.get() : direct_.get()) {
        // Makes Cairo finish pending drawing, so that code reading the memory directly sees the
        // result.
        cairo_surface_flush(s);
    }
}

void BitmapImpl::syncIn() {
    // Cairo wants a flush before its pixels are written directly and a mark_dirty afterwards.
    cairo_surface_flush(working_.get());
    BYTE* work = cairo_image_surface_get_data(working_.get());
    const int workStride = cairo_image_surface_get_stride(working_.get());
    for (int y = 0; y < height_; ++y) {
        convertRow(storeFormat_, row(y), 0, palette, workingFormat_,
                   work + static_cast<ptrdiff_t>(y) * workStride, 0, palette, width_);
    }
    cairo_surface_mark_dirty(working_.get());
}

// The state before drawing is found by converting the store again, just as syncIn did. The store
// must therefore stay unchanged between the two calls: a pixel altered meanwhile would count as
// drawn and be overwritten from the working copy.
void BitmapImpl::syncOut() {
    // Only pixels the drawing changed are written back, so untouched caller
    // pixels keep their exact bytes (straight alpha would not survive a
    // premultiplied round trip).
    cairo_surface_flush(working_.get());
    const BYTE* work = cairo_image_surface_get_data(working_.get());
    const int workStride = cairo_image_surface_get_stride(working_.get());
    // The top byte of an RGB24 pixel is unused, so it is left out: 0xFF102030 and 0x00102030 count
    // as equal.
    const ARGB compareMask = workingFormat_ == PixelFormat32bppRGB ? 0x00FFFFFFu : 0xFFFFFFFFu;
    std::vector<BYTE> expected(static_cast<size_t>(width_) * 4);
    for (int y = 0; y < height_; ++y) {
        const BYTE* wrow = work + static_cast<ptrdiff_t>(y) * workStride;
        convertRow(storeFormat_, row(y), 0, palette, workingFormat_, expected.data(), 0, palette,
                   width_);
        for (int x = 0; x < width_; ++x) {
            ARGB now, before;
            std::memcpy(&now, wrow + 4 * x, 4);
            std::memcpy(&before, expected.data() + 4 * x, 4);
            if (((now ^ before) & compareMask) != 0) {
                writePixel(storeFormat_, row(y), x, readPixel(workingFormat_, wrow, x, palette),
                           palette);
            }
        }
    }
}

// Answers whether reading straight-alpha pixels as premultiplied would change nothing, stopping at
// the first that differs. Half-transparent red 0x80FF0000 would become 0x80800000 and fails;
// translucent black passes. Assumes 4 bytes per pixel with alpha last in memory.
bool BitmapImpl::holdsPremultipliedBytes() const {
    for (int y = 0; y < height_; ++y) {
        const BYTE* pixels = row(y);
        for (int x = 0; x < width_; ++x) {
            const BYTE* p = pixels + 4 * x;
            if (p[3] == 0xFF) {
                continue;
            }
            ARGB straight;
            std::memcpy(&straight, p, 4);
            if (premultiply(straight) != straight) {
                return false;
            }
        }
    }
    return true;
}

// Gives the store's own surface, a view of the store or a converted copy. A view borrows data_, so
// the bitmap must outlive it. A failed copy comes back as a surface in an error state, so the
// caller has to check the status.
SurfacePtr BitmapImpl::sourceSurface() {
    if (surface_) {
        // The flush brings Cairo's drawing into memory; mark_dirty then makes Cairo take in bytes
        // written by SetPixel or through a lock.
        cairo_surface_flush(surface_.get());
        cairo_surface_mark_dirty(surface_.get());
        return shareSurface(surface_.get());
    }
    // Straight and premultiplied alpha are the same bytes where every pixel is
    // opaque or transparent black (a photograph, a sampled shading, a stencil
    // mask): such pixels are viewed, not copied, which saves a second
    // image-sized buffer per drawn image.
    const bool cairoLayout =
        stride_ > 0 &&
        (storeFormat_ == PixelFormat32bppPARGB || storeFormat_ == PixelFormat32bppRGB ||
         (storeFormat_ == PixelFormat32bppARGB && holdsPremultipliedBytes()));
    if (cairoLayout) {
        const cairo_format_t viewFormat =
            storeFormat_ == PixelFormat32bppRGB ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
        SurfacePtr view(
            cairo_image_surface_create_for_data(data_, viewFormat, width_, height_, stride_));
        if (cairo_surface_status(view.get()) == CAIRO_STATUS_SUCCESS) {
            return view;
        }
    }
    // Indexed bitmaps get an alpha copy because their palette entries are ARGB and may be
    // translucent.
    const PixelFormat copyFormat = IsAlphaPixelFormat(format_) || IsIndexedPixelFormat(format_)
                                       ? PixelFormat32bppPARGB
                                       : PixelFormat32bppRGB;
    SurfacePtr copy(cairo_image_surface_create(cairoFormatFor(copyFormat), width_, height_));
    if (cairo_surface_status(copy.get()) != CAIRO_STATUS_SUCCESS) {
        return copy;
    }
    BYTE* dst = cairo_image_surface_get_data(copy.get());
    const int dstStride = cairo_image_surface_get_stride(copy.get());
    for (int y = 0; y < height_; ++y) {
        convertRow(storeFormat_, row(y), 0, palette, copyFormat,
                   dst + static_cast<ptrdiff_t>(y) * dstStride, 0, palette, width_);
    }
    cairo_surface_mark_dirty(copy.get());
    return copy;
}

// The lock is built in a local and stored last, so a failed call leaves the bitmap unlocked. data
// supplies Stride and Scan0 only when the caller brings its own buffer.
Status BitmapImpl::lockBits(const Rect& rect, UINT flags, PixelFormat format, BitmapData& data) {
    if (lock_) {
        return WrongState;
    }
    const UINT known = ImageLockModeRead | ImageLockModeWrite | ImageLockModeUserInputBuf;
    if ((flags & ~known) != 0 || (flags & (ImageLockModeRead | ImageLockModeWrite)) == 0 ||
        !isSupportedFormat(format)) {
        return InvalidParameter;
    }
    // Compared with the space left, since rect.X + rect.Width could overflow: in a bitmap 100
    // wide, X = 10 allows a width of up to 90.
    if (rect.X < 0 || rect.Y < 0 || rect.Width <= 0 || rect.Height <= 0 ||
        rect.Width > width_ - rect.X || rect.Height > height_ - rect.Y) {
        return InvalidParameter;
    }
    const bool userBuffer = (flags & ImageLockModeUserInputBuf) != 0;
    const long long minRow = rowBytes(format, rect.Width);
    if (userBuffer) {
        const long long absStride =
            data.Stride < 0 ? -static_cast<long long>(data.Stride) : data.Stride;
        if (data.Scan0 == nullptr || absStride < minRow) {
            return InvalidParameter;
        }
    }

    auto lock = std::make_unique<Lock>();
    lock->rect = rect;
    lock->flags = flags;
    lock->format = format;
    const unsigned bpp = GetPixelFormatSize(format);
    // A pointer can address only whole bytes: at 1 bpp, X = 8 starts at byte 1, but X = 3 falls
    // inside byte 0 and needs a buffer.
    const bool byteAligned = (static_cast<long long>(rect.X) * bpp) % 8 == 0;
    // Pending drawing must reach memory before the rows are converted or handed out.
    if (surface_ || direct_) {
        cairo_surface_flush(surface_ ? surface_.get() : direct_.get());
    }
    // Locking in the bitmap's own format keeps its palette, so indices keep their colours.
    const Palette lockPalette = format == format_ ? palette : Palette::defaultFor(format);
    // Compared with the store format, not the declared one: a 24 bpp bitmap held by Cairo as 32
    // bpp is converted when locked as 24 bpp, yet is handed out directly as 32bppRGB.
    if (!userBuffer && format == storeFormat_ && byteAligned) {
        lock->inPlace = true;
        lock->scan0 = row(rect.Y) + static_cast<ptrdiff_t>(rect.X) * bpp / 8;
        lock->stride = stride_;
    } else {
        if (userBuffer) {
            lock->scan0 = static_cast<BYTE*>(data.Scan0);
            lock->stride = data.Stride;
        } else {
            const long long padded = (minRow + 3) / 4 * 4;
            lock->buffer.reset(new (std::nothrow)
                                   BYTE[static_cast<size_t>(padded * rect.Height)]());
            if (!lock->buffer) {
                return OutOfMemory;
            }
            lock->scan0 = lock->buffer.get();
            lock->stride = static_cast<INT>(padded);
        }
        // A Write-only lock of our own buffer is filled too, so that pixels the
        // caller leaves alone are written back unchanged.
        if ((flags & ImageLockModeRead) != 0 || !userBuffer) {
            // A Write-only lock on the caller's buffer skips this, so the caller must fill the
            // whole rectangle, all of which is written back.
            for (int y = 0; y < rect.Height; ++y) {
                convertRow(storeFormat_, row(rect.Y + y), rect.X, palette, format,
                           lock->scan0 + static_cast<ptrdiff_t>(y) * lock->stride, 0, lockPalette,
                           rect.Width);
            }
        }
    }
    data.Width = static_cast<UINT>(rect.Width);
    data.Height = static_cast<UINT>(rect.Height);
    data.Stride = lock->stride;
    data.PixelFormat = format;
    data.Scan0 = lock->scan0;
    data.Reserved = 0;
    lock_ = std::move(lock);
    return Ok;
}

// The argument is ignored: rectangle, stride and address come from lock_, so edits to the caller's
// BitmapData have no effect.
Status BitmapImpl::unlockBits(BitmapData&) {
    if (!lock_) {
        return WrongState;
    }
    const Lock& lock = *lock_;
    // In-place writes are already in the store, and a Read-only lock drops its changes.
    if ((lock.flags & ImageLockModeWrite) != 0 && !lock.inPlace) {
        const Palette lockPalette =
            lock.format == format_ ? palette : Palette::defaultFor(lock.format);
        for (int y = 0; y < lock.rect.Height; ++y) {
            convertRow(lock.format, lock.scan0 + static_cast<ptrdiff_t>(y) * lock.stride, 0,
                       lockPalette, storeFormat_, row(lock.rect.Y + y), lock.rect.X, palette,
                       lock.rect.Width);
        }
    }
    // The working copy needs no such notice, since syncIn refills it before the next drawing.
    if ((lock.flags & ImageLockModeWrite) != 0 && (surface_ || direct_)) {
        cairo_surface_mark_dirty(surface_ ? surface_.get() : direct_.get());
    }
    // Comes last because lock refers into lock_ and the owned buffer is freed here.
    lock_.reset();
    return Ok;
}

} // namespace detail
} // namespace Gdiplus
