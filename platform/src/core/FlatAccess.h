#pragma once
// The bodies the flat API's accessor families share: reaching the object
// behind a handle, reading a value out through a caller's pointer, writing a
// checked value in. Each flat getter or setter is then one line of what it
// reads or writes and which values it takes.

#include "core/Api.h"

namespace Gdiplus::detail {

// Runs body(object) as a flat function (see apiCall) on the Object behind
// handle: a null handle, or the handle of another kind of object, is
// InvalidParameter.
template <class Object, class Handle, class Body> Status withObject(Handle* handle, Body&& body) {
    return apiCall([&] {
        auto* object = dynamic_cast<Object*>(handle);
        return object == nullptr ? InvalidParameter : body(*object);
    });
}

// *out = value; a null out is InvalidParameter.
template <class T, class V> Status store(T* out, const V& value) {
    if (out == nullptr) {
        return InvalidParameter;
    }
    *out = value;
    return Ok;
}

// field = value when valid(value) holds, InvalidParameter otherwise.
template <class T, class V, class Valid> Status assign(T& field, const V& value, Valid&& valid) {
    if (!valid(value)) {
        return InvalidParameter;
    }
    field = value;
    return Ok;
}

// Every value is taken (settings without invalid values).
inline constexpr auto kAnyValue = [](const auto&) { return true; };

// Finite numbers only.
inline constexpr auto kFiniteValue = [](REAL value) { return std::isfinite(value); };

// Values from first to last, both included (an enumeration's valid span).
template <class T> auto within(T first, T last) {
    return [first, last](T value) { return value >= first && value <= last; };
}

// The getter and setter of one member of the Object behind handle.
template <class Object, class Handle, class T, class Out>
Status getMember(Handle* handle, T Object::*member, Out* out) {
    return withObject<Object>(handle, [&](Object& object) { return store(out, object.*member); });
}
template <class Object, class Handle, class T, class V, class Valid>
Status setMember(Handle* handle, T Object::*member, const V& value, Valid&& valid) {
    return withObject<Object>(handle,
                              [&](Object& object) { return assign(object.*member, value, valid); });
}

} // namespace Gdiplus::detail
