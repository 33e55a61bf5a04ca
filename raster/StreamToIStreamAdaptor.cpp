/*
 * Lets COM code such as a GDI+ encoder read, write and seek a Core stream through IStream. Calls
 * translate COM counts and origins into the stream's own and work at its current position, so
 * reads, writes and seeks all move the same one. Exceptions from the stream become HRESULTs, since
 * none may cross a COM boundary. The adaptor lives by its reference count, and operations it does
 * not support answer E_NOTIMPL.
 */
#include "raster/StreamToIStreamAdaptor.h"

#include "Core/ByteArray.h"
#include "Core/IO/Stream.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

namespace {

// The stream counts bytes in ints; larger COM requests go in pieces of this.
constexpr ULONG kMaxStreamCount = INT_MAX;

} // namespace

StreamToIStreamAdaptor::StreamToIStreamAdaptor(Core::IO::Stream* target) noexcept
    : stream(target) {}

StreamToIStreamAdaptor::~StreamToIStreamAdaptor() = default;

HRESULT StreamToIStreamAdaptor::QueryInterface(REFIID riid, void** ppvObject) {
    if (ppvObject == nullptr) {
        return E_POINTER;
    }
    if (IsEqualIID(riid, IID_IStream) || IsEqualIID(riid, IID_ISequentialStream) ||
        IsEqualIID(riid, IID_IUnknown)) {
        // The reference is taken on behalf of the caller, who owes a Release for each successful
        // query.
        AddRef();
        *ppvObject = this;
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG StreamToIStreamAdaptor::AddRef() {
    return static_cast<ULONG>(++refCount);
}

ULONG StreamToIStreamAdaptor::Release() {
    // The count is kept in a local because after the delete the member can no longer be read.
    const LONG count = --refCount;
    if (count == 0) {
        delete this;
    }
    return static_cast<ULONG>(count);
}

// Makes a single stream read, so a short count is still S_OK: callers must go by pcbRead and ask
// again for the rest. A request above INT_MAX is cut to that size, unlike in Write, which loops.
HRESULT StreamToIStreamAdaptor::Read(void* pv, ULONG cb, ULONG* pcbRead) {
    if (pcbRead != nullptr) {
        *pcbRead = 0;
    }
    if (cb == 0) {
        return S_OK; // nothing asked, nothing to ask the stream
    }
    if (pv == nullptr) {
        return STG_E_INVALIDPOINTER;
    }
    const ULONG count = std::min(cb, kMaxStreamCount);
    try {
        // The stream reads straight into the caller's memory.
        Core::ByteArray target(static_cast<std::uint8_t*>(pv), count, Core::ByteOwnership::Wrap);
        const int read = stream->read(target, 0, static_cast<int>(count));
        // A negative answer from the stream is reported as 0 bytes; cast directly, -1 would become
        // 4294967295.
        if (pcbRead != nullptr) {
            *pcbRead = static_cast<ULONG>(std::max(read, 0));
        }
        return S_OK;
    } catch (...) {
        return STG_E_READFAULT;
    }
}

HRESULT StreamToIStreamAdaptor::Write(const void* pv, ULONG cb, ULONG* pcbWritten) {
    if (pcbWritten != nullptr) {
        *pcbWritten = 0;
    }
    if (pv == nullptr && cb != 0) {
        return STG_E_INVALIDPOINTER;
    }
    try {
        // A view of the encoder's buffer, not a copy: the stream only reads it.
        auto* bytes = static_cast<std::uint8_t*>(const_cast<void*>(pv));
        const Core::ByteArray source(bytes, cb, Core::ByteOwnership::Wrap);
        // A cb of 3000000000 goes out as 2147483647 bytes from offset 0, then 852516353 from
        // offset 2147483647. With cb 0 the stream is not called.
        for (ULONG done = 0; done < cb;) {
            const ULONG piece = std::min(cb - done, kMaxStreamCount);
            stream->write(source, static_cast<int>(done), static_cast<int>(piece));
            done += piece;
        }
        // Set only once every piece is out: after a failure the count stays 0, even if earlier
        // pieces reached the stream.
        if (pcbWritten != nullptr) {
            *pcbWritten = cb;
        }
        return S_OK;
    } catch (...) {
        return STG_E_WRITEFAULT;
    }
}

HRESULT StreamToIStreamAdaptor::Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin,
                                     ULARGE_INTEGER* plibNewPosition) {
    int origin = 0;
    switch (dwOrigin) {
    case STREAM_SEEK_SET:
        origin = Core::IO::Stream::Begin;
        break;
    case STREAM_SEEK_CUR:
        origin = Core::IO::Stream::Current;
        break;
    case STREAM_SEEK_END:
        origin = Core::IO::Stream::End;
        break;
    // An unknown origin is refused before the stream is touched, so its position stays as it was.
    default:
        return E_INVALIDARG;
    }
    try {
        // The whole 64-bit move goes to the stream: a multi-page TIFF passes
        // 4 GiB, and its frame offsets must land where they point.
        const std::int64_t position = stream->seek(dlibMove.QuadPart, origin);
        if (plibNewPosition != nullptr) {
            plibNewPosition->QuadPart = static_cast<std::uint64_t>(position);
        }
        return S_OK;
    } catch (...) {
        return STG_E_INVALIDFUNCTION;
    }
}

HRESULT StreamToIStreamAdaptor::SetSize(ULARGE_INTEGER) {
    return E_NOTIMPL;
}

// Copies at most one buffer, from the current position on, and does not loop. S_OK therefore does
// not mean that cb bytes were moved; the two counts tell how far it got.
HRESULT StreamToIStreamAdaptor::CopyTo(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead,
                                       ULARGE_INTEGER* pcbWritten) {
    if (pcbRead != nullptr) {
        pcbRead->QuadPart = 0;
    }
    if (pcbWritten != nullptr) {
        pcbWritten->QuadPart = 0;
    }
    if (pstm == nullptr) {
        return STG_E_INVALIDPOINTER;
    }
    try {
        // The buffer is never larger than what is left to read, so a huge cb
        // costs nothing.
        const std::int64_t position = stream->seek(0, Core::IO::Stream::Current);
        const std::int64_t left = std::max<std::int64_t>(stream->length() - position, 0);
        // cb is capped at INT64_MAX before the cast, as a larger value would turn negative and win
        // the minimum. At position 900 of a 1200-byte stream, a cb of 1000 gives 300.
        const std::int64_t wanted = std::min<std::int64_t>(
            {static_cast<std::int64_t>(std::min<std::uint64_t>(cb.QuadPart, INT64_MAX)), left,
             std::int64_t{kMaxStreamCount}});
        Core::ByteArray buffer(static_cast<std::size_t>(wanted), false);
        const int read = wanted > 0 ? stream->read(buffer, 0, static_cast<int>(wanted)) : 0;
        ULONG written = 0;
        if (read > 0) {
            // The target's own answer is not judged; its count is reported.
            pstm->Write(buffer.ptr(), static_cast<ULONG>(read), &written);
        }
        if (pcbRead != nullptr) {
            pcbRead->QuadPart = static_cast<ULONG>(std::max(read, 0));
        }
        // Can be less than the read count when the target takes fewer bytes; this stream has moved
        // past all it read and is not set back.
        if (pcbWritten != nullptr) {
            pcbWritten->QuadPart = written;
        }
        return S_OK;
    } catch (...) {
        return STG_E_READFAULT;
    }
}

HRESULT StreamToIStreamAdaptor::Commit(DWORD) {
    return E_NOTIMPL;
}

HRESULT StreamToIStreamAdaptor::Revert() {
    return E_NOTIMPL;
}

HRESULT StreamToIStreamAdaptor::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) {
    return E_NOTIMPL;
}

HRESULT StreamToIStreamAdaptor::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) {
    return E_NOTIMPL;
}

// Fills in only the type and the size. The name pointer stays null whatever the flag asks for, so
// the caller has no string to free.
HRESULT StreamToIStreamAdaptor::Stat(STATSTG* pstatstg, DWORD) {
    if (pstatstg == nullptr) {
        return STG_E_INVALIDPOINTER;
    }
    try {
        // Asked before the structure is cleared, so that a stream that throws here leaves the
        // caller's memory as it was.
        const std::int64_t length = stream->length();
        std::memset(pstatstg, 0, sizeof(STATSTG));
        pstatstg->type = STGTY_STREAM;
        pstatstg->cbSize.QuadPart = static_cast<std::uint64_t>(std::max<std::int64_t>(length, 0));
        return S_OK;
    } catch (...) {
        return STG_E_READFAULT;
    }
}

// The out pointer is not written, so callers must go by the HRESULT.
HRESULT StreamToIStreamAdaptor::Clone(IStream**) {
    return E_NOTIMPL;
}
