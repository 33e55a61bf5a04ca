#pragma once

#include "Core/String.h"
#include "Core/Vector.h"

namespace Core {

class ORVANE_API OSInfo {
public:
    // Names of the printers installed on this system (the print spooler's
    // queues); empty when there are none or the spooler cannot be reached.
    static Vector<String> getSystemPrintersList();
};

} // namespace Core
