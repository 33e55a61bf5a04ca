#pragma once
// Entry discipline of every flat function: the start-up check, exception
// containment and the single failure funnel.

#include "platform/GdiplusEnums.h"

#include <cmath>
#include <new>

namespace Gdiplus::detail {

// Every non-Ok status the layer returns passes through here, so one breakpoint
// finds the origin of any failure. Returns its argument.
Status failure(Status status) noexcept;

bool isStarted() noexcept;

// Runs body (a callable returning Status) as the body of a flat function: refuses
// before start-up, maps std::bad_alloc to OutOfMemory and any other exception to
// GenericError, and routes every non-Ok answer through failure().
template <class Body> Status apiCall(Body&& body) noexcept {
    if (!isStarted()) {
        return failure(GdiplusNotInitialized);
    }
    Status status = GenericError;
    try {
        status = body();
    } catch (const std::bad_alloc&) {
        status = OutOfMemory;
    } catch (...) {
        status = GenericError;
    }
    return status == Ok ? Ok : failure(status);
}

template <class... T> bool allFinite(T... values) {
    return (std::isfinite(values) && ...);
}

} // namespace Gdiplus::detail
