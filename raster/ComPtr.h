#pragma once

#include "raster/ComError.h"

#include <utility>

// Holds one COM reference to an interface I whose id is Iid, and drops it when
// it goes. Made from any object: the object is asked for Iid through
// QueryInterface, so the pointer holds exactly the reference that the query
// handed out. "No such interface" leaves the pointer empty; any other failing
// answer is thrown as _com_error.
template <class I, const IID& Iid> class ComPtr {
public:
    ComPtr() noexcept = default;
    explicit ComPtr(IUnknown* object) {
        if (object == nullptr) {
            return;
        }
        void* answer = nullptr;
        const HRESULT hr = object->QueryInterface(Iid, &answer);
        if (hr == E_NOINTERFACE) {
            return;
        }
        if (FAILED(hr)) {
            throw _com_error(hr);
        }
        iface = static_cast<I*>(answer);
    }
    ComPtr(const ComPtr& other) noexcept : iface(other.iface) {
        if (iface != nullptr) {
            iface->AddRef();
        }
    }
    ComPtr(ComPtr&& other) noexcept : iface(std::exchange(other.iface, nullptr)) {}
    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(iface, other.iface);
        return *this;
    }
    ~ComPtr() { reset(); }

    // Drops the reference, if any.
    void reset() noexcept {
        if (iface != nullptr) {
            std::exchange(iface, nullptr)->Release();
        }
    }

    I* get() const noexcept { return iface; }
    // An empty pointer raises E_POINTER instead of handing out null.
    I* operator->() const {
        if (iface == nullptr) {
            throw _com_error(E_POINTER);
        }
        return iface;
    }
    explicit operator bool() const noexcept { return iface != nullptr; }

private:
    I* iface = nullptr;
};

using IStreamPtr = ComPtr<IStream, IID_IStream>;
