#pragma once
// Threads lent to the image encoders.
//
// A program that keeps its own count of threads at work (a page renderer
// told to use N of them) lends a thread that has nothing left to do, and a
// save that starts on another thread while it waits compresses its pieces
// (a PNG's bands) on it as well as on its own thread. A lent thread runs
// nothing else, so the program's count holds. The bytes a save writes never
// depend on which threads compressed them.
//
// Not part of GDI+. Any number of threads may be lent to one loan, and it
// may be closed from any thread; it must be closed, and every lend have
// returned, before it is destroyed.

#include "platform/GdiplusExport.h"

#include <cstddef>
#include <functional>
#include <memory>

namespace Gdiplus {

class GDIPLUS_API EncoderThreadLoan {
public:
    EncoderThreadLoan();
    ~EncoderThreadLoan();
    EncoderThreadLoan(const EncoderThreadLoan&) = delete;
    EncoderThreadLoan& operator=(const EncoderThreadLoan&) = delete;

    // Runs pieces of the saves of other threads on the calling thread until
    // close; returns at once when the loan is closed already. running, when
    // given, is called on this thread with true before and false after each
    // piece (a program counts its threads at work with it).
    void lend(const std::function<void(bool running)>& running = {});
    // Every lend returns once the piece it runs, if any, is done.
    void close();

    // Pieces run since the process started by lent threads, and by the
    // encoders' own helper threads (PLENZO_ENCODER_THREADS).
    static std::size_t piecesRunByLentThreads();
    static std::size_t piecesRunByOwnThreads();

private:
    struct State;
    std::unique_ptr<State> state;
};

} // namespace Gdiplus
