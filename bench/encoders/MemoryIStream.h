/*
 * Lets code that expects an IStream write into a vector that the owner can read and clear
 * directly. Reading, writing, seeking and Stat work; the remaining stream operations return
 * E_NOTIMPL. The owner controls the lifetime, not the COM reference count.
 */
#pragma once
// A growing in-memory IStream for the benchmark: writes, reads and seeks over
// one byte vector, which keeps its capacity when cleared between runs.

#include "platform/ObjIdl.h"

#include <cstdint>
#include <vector>

namespace Bench {

class MemoryIStream final : public IStream {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    // No count is kept and Release never deletes, so the object can live on the stack but must
    // outlive its users.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE Read(void* pv, ULONG cb, ULONG* pcbRead) override;
    HRESULT STDMETHODCALLTYPE Write(const void* pv, ULONG cb, ULONG* pcbWritten) override;
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin,
                                   ULARGE_INTEGER* newPosition) override;
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*,
                                     ULARGE_INTEGER*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Revert() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Clone(IStream**) override { return E_NOTIMPL; }
    virtual ~MemoryIStream() = default;

    void clear() {
        bytes.clear();
        // Reset together with the bytes; otherwise the next Write would start at the old position
        // and leave a zero-filled gap in front.
        position = 0;
    }
    std::vector<BYTE> bytes;
    // May lie past the end of bytes after a Seek.
    std::uint64_t position = 0;
};

} // namespace Bench
