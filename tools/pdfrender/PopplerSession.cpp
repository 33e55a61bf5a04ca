/*
 * Gathers the errors Poppler reports into one process-wide list, or into a per-thread collector
 * while one is installed. Poppler calls collect() on the thread that hits the error, and that
 * thread's threadErrors pointer decides where the line goes. The shared list is read and changed
 * under its mutex; a collector is filled without a lock, since only its own thread reaches it
 * through the pointer. add() merges what a worker gathered into the shared list.
 */
#include "PopplerSession.h"

#include "Error.h"
#include "ErrorCodes.h"
#include "GfxState.h"
#include "GlobalParams.h"
#include "Page.h"

#include <mutex>

namespace PdfRender {

namespace {

struct Collected {
    std::mutex mutex;
    int count = 0;
    std::vector<std::string> messages;
};

constexpr std::size_t kKeptMessages = 50;

Collected& collected() {
    static Collected instance;
    return instance;
}

// The innermost ThreadErrors of this thread, or null when its errors go to the shared list.
thread_local PopplerSession::ThreadErrors* threadErrors = nullptr;

void collect(ErrorCategory category, Goffset pos, const char* msg) {
    // The order follows Poppler's ErrorCategory, whose value is the index; the mask keeps it
    // within the eight names.
    static const char* const kCategories[] = {"syntax warning", "syntax error", "config",
                                              "command line",   "I/O",          "permission",
                                              "unimplemented",  "internal"};
    std::string line = kCategories[static_cast<int>(category) & 7];
    if (pos >= 0) {
        line += " (" + std::to_string(pos) + ")";
    }
    line += ": ";
    line += msg != nullptr ? msg : "";
    if (threadErrors != nullptr) {
        // The count goes on past the kept messages: 60 errors leave a count of 60 and 50 lines.
        ++threadErrors->count;
        if (threadErrors->messages.size() < kKeptMessages) {
            threadErrors->messages.push_back(std::move(line));
        }
        return;
    }
    Collected& c = collected();
    const std::lock_guard<std::mutex> lock(c.mutex);
    ++c.count;
    if (c.messages.size() < kKeptMessages) {
        c.messages.push_back(std::move(line));
    }
}

} // namespace

PopplerSession::PopplerSession() {
    globalParams = std::make_unique<GlobalParams>();
    globalParams->setErrQuiet(false);
    setErrorCallback(&collect);
    // The first GfxState makes Poppler's process-wide colour profiles (sRGB,
    // XYZ) in statics that nothing locks: made here, before any worker draws
    // a page, they are only read from then on.
    const PDFRectangle box(0.0, 0.0, 1.0, 1.0);
    const GfxState first(72.0, 72.0, &box, 0, false);
}

PopplerSession::~PopplerSession() {
    // Unhooked first, so nothing reported while the parameters are destroyed reaches collect().
    setErrorCallback(nullptr);
    globalParams.reset();
}

int PopplerSession::errorCount() const {
    const std::lock_guard<std::mutex> lock(collected().mutex);
    return collected().count;
}

std::vector<std::string> PopplerSession::errors() const {
    const std::lock_guard<std::mutex> lock(collected().mutex);
    return collected().messages;
}

// Collectors nest: the previous one is put back by the destructor, so they must end in reverse
// order on the thread that made them.
PopplerSession::ThreadErrors::ThreadErrors() : outer(threadErrors) {
    threadErrors = this;
}

PopplerSession::ThreadErrors::~ThreadErrors() {
    threadErrors = outer;
}

void PopplerSession::clear() {
    Collected& c = collected();
    const std::lock_guard<std::mutex> lock(c.mutex);
    c.count = 0;
    c.messages.clear();
}

void PopplerSession::add(int count, const std::vector<std::string>& messages) {
    Collected& c = collected();
    const std::lock_guard<std::mutex> lock(c.mutex);
    // count may exceed the number of messages: with 30 lines held, adding 70 errors with 50 lines
    // keeps 20 more lines and raises the count by 70.
    c.count += count;
    for (const std::string& line : messages) {
        if (c.messages.size() < kKeptMessages) {
            c.messages.push_back(line);
        }
    }
}

std::string openErrorText(int code) {
    switch (code) {
    case errOpenFile:
        return "the file cannot be opened";
    case errBadCatalog:
    case errDamaged:
        return "the file is damaged and cannot be repaired";
    case errEncrypted:
        return "the file is encrypted: give its password with -upw or -opw";
    case errFileIO:
        return "the file cannot be read";
    default:
        return "the file is not a readable PDF document (error " + std::to_string(code) + ")";
    }
}

} // namespace PdfRender
