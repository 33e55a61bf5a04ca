/*
 * Puts an int-based interface over a std::vector that uses STLAllocator, with range-checked access
 * through get and unchecked access through operator[], data and the iterators.
 */
#pragma once

#include "Core/Allocator.h"

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace Core {

// Ordered sequence with value semantics (a copy copies the elements).
template <class T> class Vector {
    using Storage = std::vector<T, STLAllocator<T>>;

public:
    using value_type = T;
    using iterator = typename Storage::iterator;
    using const_iterator = typename Storage::const_iterator;

    Vector() = default;
    Vector(std::initializer_list<T> list) : items(list) {}

    int size() const noexcept { return static_cast<int>(items.size()); }
    bool empty() const noexcept { return items.empty(); }
    // at() throws std::out_of_range for a bad index. A negative i is caught too, because the cast
    // turns -1 into the largest std::size_t.
    const T& get(int i) const { return items.at(static_cast<std::size_t>(i)); }
    T& get(int i) { return items.at(static_cast<std::size_t>(i)); }
    // Not range-checked: i must lie in [0, size()), or the behaviour is undefined.
    const T& operator[](int i) const { return items[static_cast<std::size_t>(i)]; }
    T& operator[](int i) { return items[static_cast<std::size_t>(i)]; }

    void add(const T& item) { items.push_back(item); }
    void add(T&& item) { items.push_back(static_cast<T&&>(item)); }
    void push_back(const T& item) { items.push_back(item); }
    // i must lie in [0, size()]; i == size() appends.
    void insert(int i, const T& item) { items.insert(items.begin() + i, item); }
    void removeAt(int i) { items.erase(items.begin() + i); }
    void clear() noexcept { items.clear(); }
    // A negative n becomes a huge std::size_t, so the call throws instead of shrinking.
    void resize(int n) { items.resize(static_cast<std::size_t>(n)); }
    void reserve(int n) { items.reserve(static_cast<std::size_t>(n)); }

    // The pointer holds only until the storage is reallocated, which add, insert, resize or
    // reserve may do.
    T* data() noexcept { return items.data(); }
    const T* data() const noexcept { return items.data(); }
    iterator begin() noexcept { return items.begin(); }
    iterator end() noexcept { return items.end(); }
    const_iterator begin() const noexcept { return items.begin(); }
    const_iterator end() const noexcept { return items.end(); }

    friend bool operator==(const Vector& a, const Vector& b) { return a.items == b.items; }

private:
    Storage items;
};

} // namespace Core
