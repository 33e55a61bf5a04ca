#pragma once

#include "platform/ObjIdl.h"

// The failure of a COM call, carrying its HRESULT, thrown by value. It is what
// the COM smart pointer raises when an interface query fails for a reason
// other than "no such interface". Global namespace, as the COM support classes
// it stands for.
class _com_error {
public:
    explicit _com_error(HRESULT hr) noexcept : result(hr) {}

    HRESULT Error() const noexcept { return result; }

private:
    HRESULT result;
};
