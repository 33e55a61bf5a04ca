#include "PageFileStream.h"

#include "Core/Exception.h"
#include "Core/IO/FileStream.h"
#include "Core/IO/MemoryStream.h"

#include <cstdio>

namespace PdfRender {

PageFileStream::PageFileStream() = default;

PageFileStream::~PageFileStream() {
    try {
        close();
    } catch (const Core::Exception&) {
    }
}

void PageFileStream::open(const std::string& path) {
    close();
    if (path == "-") {
        target = Core::makeSmart<Core::IO::MemoryStream>();
        toStandardOutput = true;
    } else {
        target = Core::makeSmart<Core::IO::FileStream>(Core::String::fromUtf8(path),
                                                       Core::IO::FileStream::Create);
        toStandardOutput = false;
    }
}

void PageFileStream::close() {
    if (target.isNull()) {
        return;
    }
    Core::SmartPtr<Core::IO::Stream> closing = target;
    target.reset();
    if (toStandardOutput) {
        const auto* memory = static_cast<Core::IO::MemoryStream*>(closing.get());
        const auto& bytes = memory->bytes();
        if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
            std::fflush(stdout) != 0) {
            Core::raise(Core::Exception(), __FILE_NAME__, __LINE__);
        }
    } else {
        static_cast<Core::IO::FileStream*>(closing.get())->close();
    }
}

Core::IO::Stream& PageFileStream::current() {
    if (target.isNull()) {
        // The context wrote outside a page: a programming error of the caller.
        Core::raise(Core::Exception(), __FILE_NAME__, __LINE__);
    }
    return *target;
}

int PageFileStream::read(Core::ByteArray& buffer, int start, int count) {
    return current().read(buffer, start, count);
}

void PageFileStream::write(const Core::ByteArray& buffer, int start, int count) {
    current().write(buffer, start, count);
}

std::int64_t PageFileStream::length() {
    return current().length();
}

std::int64_t PageFileStream::seek(std::int64_t offset, int origin) {
    return current().seek(offset, origin);
}

} // namespace PdfRender
