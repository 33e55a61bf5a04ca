/*
 * Opens and closes FreeType faces through a fixed set of library handles, each with its own
 * FT_Library and mutex. An open call goes to the calling thread's handle, which creates the face
 * under its mutex and returns it with a deleter pointing back at that handle. Destroying the
 * FaceHandle therefore runs FT_Done_Face under the mutex that guarded the opening, whichever
 * thread does it.
 */
#include "FreeTypeLibrary.h"

#include "FontLibraryError.h"

namespace Drawing::detail {

class FreeTypeLibrary::Handle {
public:
    Handle() {
        if (FT_Init_FreeType(&library) != 0) {
            raiseFontLibraryError("FreeType could not be started", __FILE_NAME__, __LINE__);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    FaceHandle openFile(const std::string& path, FT_Long index, FT_Error& error) {
        const std::lock_guard<std::mutex> lock(mutex);
        FT_Face face = nullptr;
        error = FT_New_Face(library, path.c_str(), index, &face);
        // unique_ptr skips its deleter for a null pointer, so a failed open closes nothing.
        return FaceHandle(error == 0 ? face : nullptr, FaceCloser{this});
    }

    FaceHandle openMemory(const FT_Byte* bytes, FT_Long size, FT_Error& error) {
        const std::lock_guard<std::mutex> lock(mutex);
        FT_Face face = nullptr;
        error = FT_New_Memory_Face(library, bytes, size, 0, &face);
        return FaceHandle(error == 0 ? face : nullptr, FaceCloser{this});
    }

    void close(FT_Face face) {
        const std::lock_guard<std::mutex> lock(mutex);
        FT_Done_Face(face);
    }

    FT_Library get() const { return library; }

private:
    FT_Library library = nullptr;
    std::mutex mutex;
};

FreeTypeLibrary& FreeTypeLibrary::instance() {
    // Immortal on purpose (see the class comment).
    static FreeTypeLibrary* const shared = new FreeTypeLibrary();
    return *shared;
}

// The seventeenth thread to arrive draws 16 from the counter, and 16 % 16 puts it in slot 0 beside
// the first.
FreeTypeLibrary::Handle& FreeTypeLibrary::handleOfThisThread() {
    // The slot is fixed per thread; the handle in it is made by whichever
    // thread needs it first. A constructor that throws leaves the slot empty
    // for the next caller to try again.
    thread_local const std::size_t slot = nextThread.fetch_add(1) % kHandles;
    // Acquire pairs with the release store below: a thread that sees the pointer also sees the
    // finished Handle, without taking the mutex.
    Handle* handle = handles[slot].load(std::memory_order_acquire);
    if (handle == nullptr) {
        const std::lock_guard<std::mutex> lock(making);
        // Another thread of this slot may have made the handle during the wait for the mutex;
        // without this second look its handle would be replaced.
        handle = handles[slot].load(std::memory_order_relaxed);
        if (handle == nullptr) {
            handle = new Handle(); // never destroyed: faces may close at exit
            handles[slot].store(handle, std::memory_order_release);
        }
    }
    return *handle;
}

void FreeTypeLibrary::FaceCloser::operator()(FT_Face face) const {
    owner->close(face);
}

FreeTypeLibrary::FaceHandle FreeTypeLibrary::openFile(const std::string& path, FT_Long index,
                                                      FT_Error& error) {
    return handleOfThisThread().openFile(path, index, error);
}

FreeTypeLibrary::FaceHandle FreeTypeLibrary::openMemory(const FT_Byte* bytes, FT_Long size,
                                                        FT_Error& error) {
    return handleOfThisThread().openMemory(bytes, size, error);
}

FT_Library FreeTypeLibrary::libraryOf(const FaceHandle& face) {
    return face && face.get_deleter().owner != nullptr ? face.get_deleter().owner->get() : nullptr;
}

} // namespace Drawing::detail
