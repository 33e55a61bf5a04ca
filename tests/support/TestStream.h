#pragma once
// An IStream over a byte vector for the encoder tests and benchmarks, with
// knobs that imitate awkward streams: partial writes, a medium that fills up,
// short reads. The object is owned by its user (Release never deletes it);
// refs() shows the references others hold.

#include "platform/ObjIdl.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace TestSupport {

class TestStream final : public IStream {
public:
    TestStream() = default;
    TestStream(const TestStream&) = delete;
    TestStream& operator=(const TestStream&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs_; }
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
    virtual ~TestStream() = default;

    // Bytes written so far (the whole stream).
    std::vector<BYTE> bytes;
    // Largest count one Write takes (reports the rest as not written).
    ULONG writeChunk = 0xFFFFFFFFu;
    // Stream size beyond which Write fails with STG_E_MEDIUMFULL.
    std::size_t capacity = SIZE_MAX;
    // Largest count one Read returns.
    ULONG readChunk = 0xFFFFFFFFu;

    ULONG refs() const { return refs_; }
    std::uint64_t position() const { return position_; }
    void seekToEnd() { position_ = bytes.size(); }
    // Empties the stream and keeps the vector's capacity, for runs one after
    // the other on the same stream.
    void clear() {
        bytes.clear();
        position_ = 0;
    }

private:
    ULONG refs_ = 1;
    std::uint64_t position_ = 0;
};

} // namespace TestSupport
