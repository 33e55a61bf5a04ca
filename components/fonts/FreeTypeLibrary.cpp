#include "FreeTypeLibrary.h"

#include "FontLibraryError.h"

namespace Drawing::detail {

FreeTypeLibrary::FreeTypeLibrary() {
    if (FT_Init_FreeType(&library) != 0) {
        raiseFontLibraryError("FreeType could not be started", __FILE_NAME__, __LINE__);
    }
}

FreeTypeLibrary& FreeTypeLibrary::instance() {
    // Immortal on purpose (see the class comment); a constructor that throws
    // leaves the initialisation to be tried again by the next caller.
    static FreeTypeLibrary* const shared = new FreeTypeLibrary();
    return *shared;
}

void FreeTypeLibrary::FaceCloser::operator()(FT_Face face) const {
    instance().close(face);
}

FreeTypeLibrary::FaceHandle FreeTypeLibrary::openFile(const std::string& path, FT_Long index,
                                                      FT_Error& error) {
    const std::lock_guard<std::mutex> lock(mutex);
    FT_Face face = nullptr;
    error = FT_New_Face(library, path.c_str(), index, &face);
    return FaceHandle(error == 0 ? face : nullptr);
}

FreeTypeLibrary::FaceHandle FreeTypeLibrary::openMemory(const FT_Byte* bytes, FT_Long size,
                                                        FT_Error& error) {
    const std::lock_guard<std::mutex> lock(mutex);
    FT_Face face = nullptr;
    error = FT_New_Memory_Face(library, bytes, size, 0, &face);
    return FaceHandle(error == 0 ? face : nullptr);
}

void FreeTypeLibrary::close(FT_Face face) {
    const std::lock_guard<std::mutex> lock(mutex);
    FT_Done_Face(face);
}

} // namespace Drawing::detail
