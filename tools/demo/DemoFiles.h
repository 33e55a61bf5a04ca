#pragma once
// How the demo's two programs open the files they write.

#include "Core/IO/FileStream.h"
#include "Core/SmartPtr.h"

#include <string>

namespace Demo {

// A new (or emptied) file at path as a stream.
inline Core::SmartPtr<Core::IO::Stream> createFile(const std::string& path) {
    return Core::SmartPtr<Core::IO::Stream>(
        new Core::IO::FileStream(Core::String(path.c_str()), Core::IO::FileStream::Create));
}

} // namespace Demo
