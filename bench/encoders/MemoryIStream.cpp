/*
 * Implements the working part of a COM stream over a byte vector. Read, Write and Seek share one
 * position, so each call carries on where the last one stopped. Seek may move past the end without
 * changing the size; the next Write then grows the vector.
 */
#include "MemoryIStream.h"

#include <algorithm>
#include <cstring>

namespace Bench {

// Hands out the object without calling AddRef, since the counts are constants.
HRESULT MemoryIStream::QueryInterface(REFIID riid, void** ppv) {
    if (IsEqualIID(riid, IID_IStream) || IsEqualIID(riid, IID_ISequentialStream) ||
        IsEqualIID(riid, IID_IUnknown)) {
        *ppv = this;
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT MemoryIStream::Read(void* pv, ULONG cb, ULONG* pcbRead) {
    // Past the end nothing is left, and Read still returns S_OK with a count of 0.
    const std::uint64_t left = position < bytes.size() ? bytes.size() - position : 0;
    const auto n = static_cast<ULONG>(std::min<std::uint64_t>(cb, left));
    std::memcpy(pv, bytes.data() + position, n);
    position += n;
    if (pcbRead != nullptr) {
        *pcbRead = n;
    }
    return S_OK;
}

HRESULT MemoryIStream::Write(const void* pv, ULONG cb, ULONG* pcbWritten) {
    // The resize also zero-fills a gap left by a seek: 10 bytes, position 20 and 5 written give 25
    // bytes, with 10 to 19 zero.
    if (position + cb > bytes.size()) {
        bytes.resize(position + cb);
    }
    std::memcpy(bytes.data() + position, pv, cb);
    position += cb;
    if (pcbWritten != nullptr) {
        *pcbWritten = cb;
    }
    return S_OK;
}

HRESULT MemoryIStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) {
    const auto base = origin == STREAM_SEEK_SET   ? 0
                      : origin == STREAM_SEEK_CUR ? static_cast<LONGLONG>(position)
                                                  : static_cast<LONGLONG>(bytes.size());
    // Checked before anything changes, so a refused seek keeps the old position.
    if (base + move.QuadPart < 0) {
        return STG_E_INVALIDFUNCTION;
    }
    position = static_cast<std::uint64_t>(base + move.QuadPart);
    if (newPosition != nullptr) {
        newPosition->QuadPart = position;
    }
    return S_OK;
}

HRESULT MemoryIStream::Stat(STATSTG* stat, DWORD) {
    // Zeroing also leaves the name pointer null, so the caller has no string to free.
    std::memset(stat, 0, sizeof *stat);
    stat->type = STGTY_STREAM;
    stat->cbSize.QuadPart = bytes.size();
    return S_OK;
}

} // namespace Bench
