#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace Drawing::detail {

// The font library's FreeType library handles. FreeType lets the faces of
// one FT_Library be used on several threads (each face by one thread at a
// time) but not be created or destroyed concurrently, so each handle opens
// and closes its faces under its own mutex. A thread opens its faces in the
// handle it was given on its first open (threads take the handles in turn),
// so that workers that open the fonts of their documents at the same time do
// not wait for each other; a face is closed, on whichever thread, by the
// handle that opened it. Handles are made on first use and never destroyed,
// so that a face released late in process exit still finds its library.
class FreeTypeLibrary {
public:
    // Handles that threads share once there are more threads than these.
    static constexpr std::size_t kHandles = 16;

    class Handle;
    struct FaceCloser {
        Handle* owner = nullptr;
        void operator()(FT_Face face) const;
    };
    using FaceHandle = std::unique_ptr<FT_FaceRec_, FaceCloser>;

    // Raises a FontLibraryError when FreeType cannot start.
    static FreeTypeLibrary& instance();

    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;

    // Face index of a font file; null and error set when it cannot be read.
    FaceHandle openFile(const std::string& path, FT_Long index, FT_Error& error);
    // Face 0 of font bytes that the caller keeps alive, unmoved, for as long
    // as the face lives.
    FaceHandle openMemory(const FT_Byte* bytes, FT_Long size, FT_Error& error);

    // The library handle that a face was opened in.
    static FT_Library libraryOf(const FaceHandle& face);

private:
    FreeTypeLibrary() = default;
    // The calling thread's handle, made on its first use; raises a
    // FontLibraryError when FreeType cannot start.
    Handle& handleOfThisThread();

    std::array<std::atomic<Handle*>, kHandles> handles{};
    std::atomic<std::size_t> nextThread{0};
    std::mutex making; // held while a handle is made
};

} // namespace Drawing::detail
