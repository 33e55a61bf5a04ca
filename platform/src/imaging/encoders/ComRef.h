#pragma once
// One owned COM reference: AddRef on construction, Release on destruction.

#include "platform/ObjIdl.h"

#include <utility>

namespace Gdiplus::Encoders {

class ComRef {
public:
    explicit ComRef(IStream* stream) : stream_(stream) {
        if (stream_ != nullptr) {
            stream_->AddRef();
        }
    }
    ~ComRef() { reset(); }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;

    IStream* get() const { return stream_; }
    void reset() {
        if (IStream* s = std::exchange(stream_, nullptr)) {
            s->Release();
        }
    }

private:
    IStream* stream_;
};

} // namespace Gdiplus::Encoders
