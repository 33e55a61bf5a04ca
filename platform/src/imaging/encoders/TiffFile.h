#pragma once
// A libtiff write handle over a COM stream. Offset 0 of the TIFF file is the
// stream position at open(), so a file can follow other data in the stream
// and IFD and strip offsets stay relative to the TIFF header. The file holds
// its own reference on the stream until close().
//
// libtiff seeks freely and reads back earlier directories to link new ones, so
// reads must work; the file never seeks the stream past what it has written
// (a gap is filled with zeros) and tracks its own length, so the stream's
// notion of its end (other data after the file) does not matter.

#include "imaging/encoders/ComRef.h"
#include "platform/GdiplusEnums.h"

#include <tiffio.h>

#include <cstdint>
#include <memory>

namespace Gdiplus::Encoders {

class TiffFile {
public:
    static Status open(IStream* stream, std::unique_ptr<TiffFile>& out);
    ~TiffFile();
    TiffFile(const TiffFile&) = delete;
    TiffFile& operator=(const TiffFile&) = delete;

    // Null after close().
    TIFF* handle() const { return tiff_; }
    // Win32Error once a stream call failed, else Ok.
    Status ioStatus() const { return ioFailed_ ? Win32Error : Ok; }
    // Flushes libtiff, leaves the stream after the last byte of the file and
    // drops the handle and the stream reference. Idempotent.
    Status close();

private:
    explicit TiffFile(IStream* stream);

    static tmsize_t readProc(thandle_t self, void* data, tmsize_t size);
    static tmsize_t writeProc(thandle_t self, void* data, tmsize_t size);
    static toff_t seekProc(thandle_t self, toff_t offset, int whence);
    static int closeProc(thandle_t self);
    static toff_t sizeProc(thandle_t self);
    static int mapProc(thandle_t self, void** base, toff_t* size);
    static void unmapProc(thandle_t self, void* base, toff_t size);

    bool moveStreamTo(std::uint64_t position);
    bool writeBytes(const BYTE* data, std::uint64_t size);

    ComRef stream_;
    std::uint64_t base_ = 0;     // stream position of file offset 0
    std::uint64_t position_ = 0; // libtiff's file offset
    std::uint64_t streamAt_ = 0; // file offset the stream is at
    std::uint64_t end_ = 0;      // bytes of the file written so far
    TIFF* tiff_ = nullptr;
    bool ioFailed_ = false;
};

} // namespace Gdiplus::Encoders
