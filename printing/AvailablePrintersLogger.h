#pragma once
// Writes the names of the installed printers to the trace log, once per
// process, on a thread of its own; the first printer output context starts it.

#include "Core/Threading.h"

class AvailablePrintersLogger : public Core::Threading::Thread {
public:
    // Traces "Available printers:" and one "\t - {0}" line per printer.
    void run() override;

    // Starts the process's logger unless one was started before; the test and
    // the start are one step under the process-wide lock.
    static void startOnce();

    // Returns when the listing of the process's logger, if one was started,
    // is written: for a program (or a test) that must know the log complete.
    static void waitForListing();
};
