#pragma once

#include "platform/ObjIdl.h"

namespace Core::IO {
class Stream;
}

// A COM IStream over a Core::IO::Stream, so that the image encoders can write
// a page into the renderer's output stream. Reads, writes, seeks and the
// length query go straight to the stream; the storage-only operations
// (SetSize, Commit, Revert, LockRegion, UnlockRegion, Clone) answer E_NOTIMPL.
//
// Ownership: the adaptor does not hold a reference on the stream; its creator
// keeps the stream alive for as long as the adaptor exists. The adaptor itself
// lives by its COM count, which starts at 0: the creator's first QueryInterface
// or AddRef gives the first reference, and the Release that brings the count
// back to 0 deletes it. One thread at a time: the count is a plain integer.
//
// Failures of the stream (it throws) never leave through the COM methods,
// whose callers are C code: they become a failing HRESULT (a read, write or
// seek fault) with zero counts, and the exception has already been logged
// where it was raised.
class StreamToIStreamAdaptor : public IStream {
public:
    explicit StreamToIStreamAdaptor(Core::IO::Stream* stream) noexcept;
    StreamToIStreamAdaptor(const StreamToIStreamAdaptor&) = delete;
    StreamToIStreamAdaptor& operator=(const StreamToIStreamAdaptor&) = delete;

    // IStream, ISequentialStream and IUnknown answer with this same object.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // Always S_OK once the stream has answered; a short read shows only in
    // *pcbRead.
    HRESULT STDMETHODCALLTYPE Read(void* pv, ULONG cb, ULONG* pcbRead) override;
    // *pcbWritten is the requested count: the stream reports nothing back.
    HRESULT STDMETHODCALLTYPE Write(const void* pv, ULONG cb, ULONG* pcbWritten) override;
    // The move is a signed 64-bit offset and the new position is reported in
    // full, so streams beyond 4 GiB are addressed exactly. An origin other than
    // STREAM_SEEK_SET, _CUR or _END gives E_INVALIDARG and leaves the stream alone.
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin,
                                   ULARGE_INTEGER* plibNewPosition) override;
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER libNewSize) override;
    // One read of at most cb bytes and one write of what came back to pstm;
    // no loop.
    HRESULT STDMETHODCALLTYPE CopyTo(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead,
                                     ULARGE_INTEGER* pcbWritten) override;
    HRESULT STDMETHODCALLTYPE Commit(DWORD grfCommitFlags) override;
    HRESULT STDMETHODCALLTYPE Revert() override;
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb,
                                         DWORD dwLockType) override;
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb,
                                           DWORD dwLockType) override;
    // Type STGTY_STREAM and the stream length (all 64 bits); everything else
    // zero and never a name, whatever grfStatFlag asks.
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* pstatstg, DWORD grfStatFlag) override;
    HRESULT STDMETHODCALLTYPE Clone(IStream** ppstm) override;

    // After Clone in the table, so that the interface slots stay where COM
    // callers look for them. Release destroys the adaptor through it.
    virtual ~StreamToIStreamAdaptor();

private:
    Core::IO::Stream* stream; // not owned
    LONG refCount = 0;
};
