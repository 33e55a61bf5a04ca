#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <mutex>
#include <string>

namespace Drawing::detail {

// The font library's one FreeType library handle. FreeType lets the faces of
// one FT_Library be used on several threads (each face by one thread at a
// time) but not be created or destroyed concurrently, so every face is opened
// and closed here under one mutex. Made on first use and never destroyed, so
// that a face released late in process exit still finds its library.
class FreeTypeLibrary {
public:
    struct FaceCloser {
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

private:
    FreeTypeLibrary();
    void close(FT_Face face);

    FT_Library library = nullptr;
    std::mutex mutex;
};

} // namespace Drawing::detail
