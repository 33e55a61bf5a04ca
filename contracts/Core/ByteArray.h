#pragma once

#include "Core/Export.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Core {

// Whether a ByteArray made over given bytes works on them or on its own copy.
enum class ByteOwnership {
    Wrap, // writes land in the caller's memory, which must outlive every copy
    Copy  // the array takes a copy of the bytes
};

// A run of bytes. Copies share the same storage (cheap, and what lets pixel
// data be handed on without copying); resize gives the array storage of its
// own. Wrapped memory is never freed by the array.
class ORVANE_API ByteArray {
public:
    ByteArray() noexcept;
    // size bytes of own storage, zero-filled.
    explicit ByteArray(std::size_t size, bool flag = false);
    // flag false wraps the memory, true takes a copy of it (ByteOwnership).
    ByteArray(std::uint8_t* bytes, std::size_t size, bool flag);
    ByteArray(std::uint8_t* bytes, std::size_t size, ByteOwnership how);
    ByteArray(const ByteArray&) noexcept;
    ByteArray& operator=(const ByteArray&) noexcept;
    ByteArray(ByteArray&&) noexcept;
    ByteArray& operator=(ByteArray&&) noexcept;
    ~ByteArray();

    std::uint8_t* ptr() const noexcept { return data; }
    std::size_t size() const noexcept { return count; }
    bool empty() const noexcept { return count == 0; }
    // New own storage of size bytes; with flag true the old bytes that fit
    // are kept, the rest is zero-filled.
    void resize(std::size_t size, bool flag = false);

private:
    std::shared_ptr<std::uint8_t[]> storage; // null when wrapping caller memory
    std::uint8_t* data = nullptr;
    std::size_t count = 0;
};

} // namespace Core
