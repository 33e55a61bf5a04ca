#pragma once
// A byte buffer that grows without initialising its bytes and keeps its
// memory for the next use. Pages of a large buffer are mapped only when
// first written, so an output buffer sized for the worst case costs only what
// the output really uses.

#include "platform/WinTypes.h"

#include <cstddef>
#include <memory>
#include <new>

namespace Gdiplus::Encoders {

class ScratchBuffer {
public:
    // At least size bytes, their content unspecified; false when out of
    // memory (the buffer is then empty).
    bool reserve(std::size_t size) {
        if (size <= capacity_) {
            return true;
        }
        data_.reset();
        capacity_ = 0;
        data_.reset(new (std::nothrow) BYTE[size]);
        if (!data_) {
            return false;
        }
        capacity_ = size;
        return true;
    }
    void release() {
        data_.reset();
        capacity_ = 0;
    }
    BYTE* data() const { return data_.get(); }
    std::size_t capacity() const { return capacity_; }

private:
    std::unique_ptr<BYTE[]> data_;
    std::size_t capacity_ = 0;
};

} // namespace Gdiplus::Encoders
