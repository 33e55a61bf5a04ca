#pragma once

#include "Core/Exception.h"

#include <functional>

namespace TestSupport {

// Runs f and returns the Core exception it raised (message number 0 when none).
inline Core::Exception raisedBy(const std::function<void()>& f) {
    try {
        f();
    } catch (const Core::Exception& e) {
        return e;
    }
    return Core::Exception();
}

} // namespace TestSupport
