#pragma once

#include "DemoOptions.h"

namespace Demo {

// Prints the demo document through the library's printer output context as
// one page group, with the options' tray, copies, duplex and paper. Returns
// a line that says where it went.
std::string printDocument(const DemoOptions& options);

} // namespace Demo
