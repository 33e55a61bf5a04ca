/*
 * Implements stream calls over a growable byte vector and one position shared by reads, writes and
 * seeks. The chunk limits shorten single transfers, and the capacity makes a write fail. Callers
 * therefore have to look at the returned counts as well as the status.
 */
#include "support/TestStream.h"

#include <algorithm>
#include <cstring>

namespace TestSupport {

HRESULT TestStream::QueryInterface(REFIID riid, void** ppv) {
    if (ppv == nullptr) {
        return E_POINTER;
    }
    if (IsEqualIID(riid, IID_IStream) || IsEqualIID(riid, IID_ISequentialStream) ||
        IsEqualIID(riid, IID_IUnknown)) {
        *ppv = this;
        // The caller receives a counted reference and owes one Release.
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT TestStream::Read(void* pv, ULONG cb, ULONG* pcbRead) {
    // Seek may leave the position past the end; the test keeps the unsigned subtraction from
    // wrapping.
    const std::uint64_t available = position_ < bytes.size() ? bytes.size() - position_ : 0;
    const auto n = static_cast<ULONG>(std::min<std::uint64_t>({cb, available, readChunk}));
    if (n > 0) {
        std::memcpy(pv, bytes.data() + position_, n);
    }
    position_ += n;
    if (pcbRead != nullptr) {
        *pcbRead = n;
    }
    // Any shortfall gives S_FALSE, whether from the end of data or from readChunk: asking for 4
    // bytes at position 8 of 10 returns 2.
    return n == cb ? S_OK : S_FALSE;
}

HRESULT TestStream::Write(const void* pv, ULONG cb, ULONG* pcbWritten) {
    // Cleared up front so that a refused write reports zero bytes.
    if (pcbWritten != nullptr) {
        *pcbWritten = 0;
    }
    const ULONG n = std::min(cb, writeChunk);
    // A chunk that does not fit is refused whole: with capacity 10 and position 8, writing 4 bytes
    // stores none.
    if (position_ + n > capacity) {
        return STG_E_MEDIUMFULL;
    }
    // Grows only past the end, so overwriting in the middle keeps the tail; a gap left by seeking
    // is filled with zeros.
    if (position_ + n > bytes.size()) {
        bytes.resize(static_cast<std::size_t>(position_ + n));
    }
    std::memcpy(bytes.data() + position_, pv, n);
    position_ += n;
    if (pcbWritten != nullptr) {
        *pcbWritten = n;
    }
    // A write shortened by writeChunk still returns S_OK, and only the count tells.
    return S_OK;
}

HRESULT TestStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) {
    std::int64_t from = 0;
    switch (origin) {
    case STREAM_SEEK_SET:
        from = 0;
        break;
    case STREAM_SEEK_CUR:
        from = static_cast<std::int64_t>(position_);
        break;
    case STREAM_SEEK_END:
        from = static_cast<std::int64_t>(bytes.size());
        break;
    default:
        return STG_E_INVALIDFUNCTION;
    }
    const std::int64_t target = from + move.QuadPart;
    // Rejected before position_ changes, so a failed seek leaves the stream where it was.
    if (target < 0) {
        return STG_E_INVALIDFUNCTION;
    }
    position_ = static_cast<std::uint64_t>(target);
    if (newPosition != nullptr) {
        newPosition->QuadPart = position_;
    }
    return S_OK;
}

HRESULT TestStream::Stat(STATSTG* stat, DWORD) {
    if (stat == nullptr) {
        return STG_E_INVALIDPOINTER;
    }
    *stat = STATSTG{};
    stat->type = STGTY_STREAM;
    stat->cbSize.QuadPart = bytes.size();
    return S_OK;
}

} // namespace TestSupport
