/*
 * Runs a print job on one device context that is opened in the constructor and kept across pages
 * and page groups. startPageGroup opens the spooler job, each startPage and endPage pair frames
 * one sheet side with its own Graphics, and endPageGroup closes the job. Spooler failures become
 * exceptions carrying the printer name and the system's error code. The printer list is traced
 * separately by a process-wide logger, whose pointer is guarded by one lock.
 */
#include "printing/PrinterOutputContext.h"

#include "Core/Exception.h"
#include "Core/Log.h"
#include "Core/Messages.h"
#include "Core/OSInfo.h"
#include "Core/StringFormatStream.h"
#include "Core/VariantArray.h"
#include "Drawing/OutputType.h"
#include "platform/Gdiplus.h"
#include "printing/AvailablePrintersLogger.h"
#include "printing/DeviceContext.h"
#include "printing/GdiPlusHelpers.h"

#include <new>
#include <utility>

namespace {

// Process-wide, set once by the first printer output context.
Core::SmartPtr<AvailablePrintersLogger> printersLogger;
// Guards the pointer above; startOnce and waitForListing hold it for their whole length.
Core::Threading::CriticalSection printersLoggerLock;

// Where the smart pointer header reports a missing object.
constexpr int kSmartPtrLine = 118;

} // namespace

void AvailablePrintersLogger::run() {
    Core::Log::trace("Available printers:");
    const Core::Vector<Core::String> printers = Core::OSInfo::getSystemPrintersList();
    for (int i = 0; i < printers.size(); ++i) {
        if (Core::Log::isLoggingEnabled(Core::Log::Trace)) {
            Core::StringFormatStream line("\t - {0}");
            line << printers[i];
            Core::Log::trace(line.getString());
        }
    }
}

// The test and the creation happen under one lock, so two contexts made at the same time still
// start a single logger.
void AvailablePrintersLogger::startOnce() {
    const Core::Threading::Lock guard(printersLoggerLock);
    if (!printersLogger.isNull()) {
        return;
    }
    AvailablePrintersLogger* logger = new (std::nothrow) AvailablePrintersLogger();
    if (logger == nullptr) {
        Core::throwNullPointer("SmartPtr", kSmartPtrLine);
    }
    // The static pointer takes hold of the logger before it is started, so the object outlives
    // this call.
    printersLogger = Core::SmartPtr<AvailablePrintersLogger>(logger);
    printersLogger->start(false);
}

// Returns at once when no logger was started. Until the join ends, startOnce waits for the lock as
// well, and with it the constructor of any new context.
void AvailablePrintersLogger::waitForListing() {
    // Under the lock, so that two waiters never join at once; the listing
    // itself never takes it.
    const Core::Threading::Lock guard(printersLoggerLock);
    if (!printersLogger.isNull()) {
        printersLogger->join();
    }
}

namespace Drawing::GDIPLUS {
namespace {

constexpr const char* kSourceUnit = "PrinterOutputContext";
constexpr int kDocumentStartLine = 82;
constexpr int kPageStartLine = 105;
constexpr int kPageEndLine = 129;

// Takes the error code as an argument because callers must fetch it before other calls can replace
// it. The message receives the printer name first, then the code.
[[noreturn]] void raisePrintFailure(int message, const Core::String& printer, DWORD error,
                                    int line) {
    Core::raise(
        Core::Exception(message, Core::VariantArray().add(printer).add(static_cast<int>(error))),
        kSourceUnit, line);
}

} // namespace

PrinterOutputContext::PrinterOutputContext(Core::String printerName_, Core::String outputFile_)
    : GraphicsOutputContext(), printerName(std::move(printerName_)),
      outputFile(std::move(outputFile_)), documentName("Plenzo - PRN Export") {
    if (Core::Log::isLoggingEnabled(Core::Log::Trace)) {
        Core::StringFormatStream text("Trying to print on : '{0}'");
        text << printerName;
        Core::Log::trace(text.getString());
    }
    AvailablePrintersLogger::startOnce();
    deviceContext = PrinterDeviceContext::create(printerName.c_str());
}

PrinterOutputContext::PrinterOutputContext(const PrinterOutputContext& other) = default;

PrinterOutputContext& PrinterOutputContext::operator=(const PrinterOutputContext& other) = default;

PrinterOutputContext::~PrinterOutputContext() = default;

int PrinterOutputContext::getType() {
    return Drawing::OutputTypePrinter;
}

void PrinterOutputContext::setPrintingOptions(PrintingOptions options) {
    printingOptions = std::move(options);
}

void PrinterOutputContext::startPageGroup() {
    Core::Log::trace("Printer Ouptut Context Starting Page Group");
    DOCINFOW info{};
    // The record's size on this platform; the spooler accepts 20 and more.
    info.cbSize = static_cast<int>(sizeof(DOCINFOW));
    // The structure only borrows these texts; the members behind them stay alive throughout the
    // StartDocW call.
    info.lpszDocName = documentName.c_str();
    // A null output name sends the job to the printer's own port; a file name diverts it there.
    info.lpszOutput = outputFile.empty() ? nullptr : outputFile.c_str();
    info.lpszDatatype = nullptr;
    info.fwType = 0;
    const int result = StartDocW(deviceContext->getHDC(), &info);
    if (result > 0) {
        return;
    }
    // Read straight after StartDocW, before building the exception can overwrite the thread's last
    // error.
    const DWORD error = GetLastError();
    if (result < 0) {
        raisePrintFailure(Core::Messages::PrintDocumentStartFailed, printerName, error,
                          kDocumentStartLine);
    }
}

void PrinterOutputContext::startPage(const Drawing::SizeF& size) {
    // Has to come before StartPage, since Windows does not allow ResetDC between StartPage and
    // EndPage.
    PrintHelpers::SetPageSize(deviceContext->getHDC(), deviceContext->getDevMode(), printerName,
                              size, printingOptions.duplex, printingOptions.paperSource,
                              printingOptions.ignoredSetting, printingOptions.copies);
    const int result = StartPage(deviceContext->getHDC());
    const DWORD error = GetLastError();
    // The last error may be left over from an earlier call when StartPage succeeds, so it counts
    // only together with a result of 0 or less.
    if (result <= 0 && error != 0) {
        raisePrintFailure(Core::Messages::PrintPageStartFailed, printerName, error, kPageStartLine);
    }
    GdiHelpers::InitializeDeviceContext(deviceContext->getHDC());
    // Drops the previous Graphics first; the assignment alone would build the new one while the
    // old one still held the same device context.
    graphics.reset();
    graphics = AutoPtr<Gdiplus::Graphics>(createNewGraphics(deviceContext->getHDC()),
                                          Core::Ownership::Owned);
    PrintHelpers::SetupPageGraphics(graphics.get());
    // The base class comes last, when the Graphics is in place and its origin is at the corner of
    // the paper.
    GraphicsOutputContext::startPage(size);
}

void PrinterOutputContext::endPage() {
    // The base class finishes while the page is still open and its Graphics still exists. If
    // EndPage then fails, the exception skips cleanup, and the Graphics stays until the next
    // startPage or the end of the context.
    GraphicsOutputContext::endPage();
    const int result = EndPage(deviceContext->getHDC());
    const DWORD error = GetLastError();
    if (result <= 0 && error != 0) {
        raisePrintFailure(Core::Messages::PrintPageEndFailed, printerName, error, kPageEndLine);
    }
    cleanup();
}

void PrinterOutputContext::endPageGroup() {
    Core::Log::trace("Printer Ouptut Context Ending Page Group");
    // Closes the job but not the device context, so another startPageGroup can follow on this
    // object.
    EndDoc(deviceContext->getHDC());
}

void PrinterOutputContext::cleanup() {
    graphics.reset();
}

} // namespace Drawing::GDIPLUS
