/*
 * A byte buffer that either holds storage of its own or points at memory of the caller. The data
 * pointer and count describe the bytes in both cases; storage is set only when the array allocated
 * them. Copying an array therefore shares its bytes, and a write through one copy shows in the
 * others until resize() gives one of them a new block.
 */
#include "Core/ByteArray.h"

#include "Core/Exception.h"

#include "SizeLimits.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Core {
namespace {

// Zero-filled storage of size bytes; null for 0. Absurd sizes fail with
// std::bad_alloc.
std::shared_ptr<std::uint8_t[]> makeStorage(std::size_t size) {
    if (size == 0) {
        return nullptr;
    }
    detail::checkBlockSize(size);
    return std::make_shared<std::uint8_t[]>(size);
}

} // namespace

ByteArray::ByteArray() noexcept = default;

ByteArray::ByteArray(std::size_t size, bool /*flag: no meaning for own storage*/)
    : storage(makeStorage(size)), data(storage.get()), count(size) {}

ByteArray::ByteArray(std::uint8_t* bytes, std::size_t size, bool flag)
    : ByteArray(bytes, size, flag ? ByteOwnership::Copy : ByteOwnership::Wrap) {}

ByteArray::ByteArray(std::uint8_t* bytes, std::size_t size, ByteOwnership how) {
    if (size == 0) {
        return;
    }
    if (bytes == nullptr) {
        raise(NullPointerException(), "ByteArray", __LINE__);
    }
    // Wrapped bytes are not kept alive by this object: the caller's memory must outlast it and its
    // copies.
    if (how == ByteOwnership::Wrap) {
        data = bytes;
    } else {
        storage = makeStorage(size);
        data = storage.get();
        std::memcpy(data, bytes, size);
    }
    count = size;
}

ByteArray::ByteArray(const ByteArray&) noexcept = default;
ByteArray& ByteArray::operator=(const ByteArray&) noexcept = default;

// A defaulted move would leave the source with its old pointer and count, but without the storage
// behind them.
ByteArray::ByteArray(ByteArray&& other) noexcept
    : storage(std::move(other.storage)), data(std::exchange(other.data, nullptr)),
      count(std::exchange(other.count, 0)) {}

ByteArray& ByteArray::operator=(ByteArray&& other) noexcept {
    if (this != &other) {
        storage = std::move(other.storage);
        data = std::exchange(other.data, nullptr);
        count = std::exchange(other.count, 0);
    }
    return *this;
}

ByteArray::~ByteArray() = default;

void ByteArray::resize(std::size_t size, bool keep) {
    auto fresh = makeStorage(size);
    // Copy before the old storage is released. Growing 4 bytes to 8 keeps 4 and leaves 4 zeros;
    // shrinking 8 to 4 keeps the first 4.
    if (keep && size != 0 && count != 0) {
        std::memcpy(fresh.get(), data, std::min(size, count));
    }
    storage = std::move(fresh);
    data = storage.get();
    count = size;
}

} // namespace Core
