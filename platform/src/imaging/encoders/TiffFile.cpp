/*
 * Lets libtiff write a TIFF into a COM stream from wherever the stream stood when open was called.
 * libtiff sees offsets from zero; moveStreamTo adds base_. position_ is where libtiff believes it
 * is, streamAt_ where the stream really stands, and end_ the size of the file so far. seekProc
 * moves only position_, and the stream follows at the next read or write.
 */
#include "imaging/encoders/TiffFile.h"

#include "imaging/encoders/StreamSink.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>

namespace Gdiplus::Encoders {
namespace {

// The handle is the pointer open passes to libtiff. It stays valid when the unique_ptr is moved to
// the caller, since the object itself does not move.
TiffFile& self(thandle_t handle) {
    return *static_cast<TiffFile*>(handle);
}

// libtiff's messages have no reader here; failures surface as statuses.
int quietHandler(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

struct OptionsFreer {
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

constexpr auto kBadOffset = static_cast<toff_t>(-1);

} // namespace

TiffFile::TiffFile(IStream* stream) : stream_(stream) {}

// Harmless after an explicit close, which leaves tiff_ null.
TiffFile::~TiffFile() {
    close();
}

Status TiffFile::open(IStream* stream, std::unique_ptr<TiffFile>& out) {
    ULARGE_INTEGER at{};
    LARGE_INTEGER zero{};
    // A move of zero from the current position only asks where the stream is; that becomes offset
    // 0 of the TIFF.
    if (FAILED(stream->Seek(zero, STREAM_SEEK_CUR, &at))) {
        return Win32Error;
    }
    std::unique_ptr<TiffFile> file(new TiffFile(stream));
    file->base_ = at.QuadPart;
    const std::unique_ptr<TIFFOpenOptions, OptionsFreer> options(TIFFOpenOptionsAlloc());
    if (!options) {
        return OutOfMemory;
    }
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), &quietHandler, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), &quietHandler, nullptr);
    // "w": new little-endian classic TIFF; "m": never memory-map.
    file->tiff_ = TIFFClientOpenExt("stream", "wm", file.get(), &readProc, &writeProc, &seekProc,
                                    &closeProc, &sizeProc, &mapProc, &unmapProc, options.get());
    // The callbacks set ioFailed_ during the open, which tells a stream failure from a refusal by
    // libtiff.
    if (file->tiff_ == nullptr) {
        return file->ioFailed_ ? Win32Error : GenericError;
    }
    out = std::move(file);
    return Ok;
}

Status TiffFile::close() {
    if (tiff_ != nullptr) {
        // TIFFClose flushes pending data; every frame has already written its
        // directory, so nothing new reaches the stream here.
        TIFFClose(std::exchange(tiff_, nullptr));
        // libtiff ends a file by going back to link its last directory, so
        // the stream stands inside the file. Whatever follows in the stream
        // (the next page's file) starts after the last byte written.
        if (!ioFailed_) {
            moveStreamTo(end_);
        }
    }
    // Released last, because TIFFClose still writes through the callbacks and the move to end_
    // needs the stream too.
    stream_.reset();
    return ioStatus();
}

// position is relative to base_: with base_ 100, position 8 seeks to 108. No Seek is made when the
// stream already stands there, so streamAt_ must follow every read and write.
bool TiffFile::moveStreamTo(std::uint64_t position) {
    if (streamAt_ == position) {
        return true;
    }
    LARGE_INTEGER move{};
    move.QuadPart = static_cast<LONGLONG>(base_ + position);
    if (FAILED(stream_.get()->Seek(move, STREAM_SEEK_SET, nullptr))) {
        ioFailed_ = true;
        return false;
    }
    streamAt_ = position;
    return true;
}

bool TiffFile::writeBytes(const BYTE* data, std::uint64_t size) {
    if (writeAll(stream_.get(), data, static_cast<std::size_t>(size)) != Ok) {
        ioFailed_ = true;
        return false;
    }
    streamAt_ += size;
    // Rewriting earlier bytes, such as a directory link, leaves end_ alone; only writing past it
    // makes the file longer.
    end_ = std::max(end_, streamAt_);
    return true;
}

tmsize_t TiffFile::readProc(thandle_t handle, void* data, tmsize_t size) {
    TiffFile& f = self(handle);
    if (size <= 0 || f.position_ >= f.end_) {
        return 0;
    }
    // Clipped to end_, since the stream may hold bytes past it that are not this file's. With end_
    // 1000 and position_ 900, a request for 256 reads 100.
    const std::uint64_t wanted =
        std::min<std::uint64_t>(static_cast<std::uint64_t>(size), f.end_ - f.position_);
    if (!f.moveStreamTo(f.position_)) {
        return -1;
    }
    auto* p = static_cast<BYTE*>(data);
    std::uint64_t done = 0;
    while (done < wanted) {
        const ULONG chunk = static_cast<ULONG>(std::min<std::uint64_t>(wanted - done, 1u << 30));
        ULONG got = 0;
        const HRESULT hr = f.stream_.get()->Read(p + done, chunk, &got);
        if (FAILED(hr)) {
            f.ioFailed_ = true;
            return -1;
        }
        // An early end of the stream is no error here: libtiff gets the shorter count.
        if (got == 0) {
            break;
        }
        done += std::min(got, chunk);
    }
    f.streamAt_ += done;
    f.position_ += done;
    return static_cast<tmsize_t>(done);
}

tmsize_t TiffFile::writeProc(thandle_t handle, void* data, tmsize_t size) {
    TiffFile& f = self(handle);
    if (size < 0) {
        return -1;
    }
    if (f.position_ > f.end_) {
        // Never leave the stream to invent a gap: write it.
        if (!f.moveStreamTo(f.end_)) {
            return -1;
        }
        static constexpr std::array<BYTE, 16> kZeros{};
        // With end_ at 10 and position_ at 45, this writes 16, 16 and 3 zeros; writeBytes advances
        // end_ each time.
        while (f.end_ < f.position_) {
            const auto n = std::min<std::uint64_t>(kZeros.size(), f.position_ - f.end_);
            if (!f.writeBytes(kZeros.data(), n)) {
                return -1;
            }
        }
    }
    if (!f.moveStreamTo(f.position_) ||
        !f.writeBytes(static_cast<const BYTE*>(data), static_cast<std::uint64_t>(size))) {
        return -1;
    }
    // Advanced only after the whole block is written, so a failed write leaves position_
    // unchanged.
    f.position_ += static_cast<std::uint64_t>(size);
    return size;
}

toff_t TiffFile::seekProc(thandle_t handle, toff_t offset, int whence) {
    TiffFile& f = self(handle);
    // toff_t is unsigned; SEEK_CUR/SEEK_END moves arrive as two's complement.
    const auto delta = static_cast<std::int64_t>(offset);
    std::int64_t target = 0;
    switch (whence) {
    case SEEK_SET:
        target = delta;
        break;
    case SEEK_CUR:
        target = static_cast<std::int64_t>(f.position_) + delta;
        break;
    case SEEK_END:
        target = static_cast<std::int64_t>(f.end_) + delta;
        break;
    default:
        return kBadOffset;
    }
    if (target < 0) {
        return kBadOffset;
    }
    // A target past end_ is allowed; writeProc fills the gap if a write follows.
    f.position_ = static_cast<std::uint64_t>(target);
    return static_cast<toff_t>(f.position_);
}

// The stream stays open, as TiffFile::close still has to move it after TIFFClose.
int TiffFile::closeProc(thandle_t) {
    return 0;
}

toff_t TiffFile::sizeProc(thandle_t handle) {
    // The size of the TIFF alone, without what precedes base_ in the stream.
    return static_cast<toff_t>(self(handle).end_);
}

int TiffFile::mapProc(thandle_t, void**, toff_t*) {
    // Zero means not mapped, so libtiff reads through readProc.
    return 0;
}

void TiffFile::unmapProc(thandle_t, void*, toff_t) {}

} // namespace Gdiplus::Encoders
