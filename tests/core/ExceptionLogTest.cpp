/*
 * Checks how exceptions and the log work together: raising one stamps it with a source unit and a
 * line, writes a single log line and then throws, while building or copying one logs nothing. The
 * fixture swaps the log's process-wide sink for a capturing one before a test and puts the earlier
 * sink back afterwards, so a test can count the lines its own calls caused. Further tests cover
 * the trace switch, replacing the sink and writing from several threads.
 */
#include "support/LogCapture.h"

#include "Core/Exception.h"
#include "Core/Log.h"
#include "Core/Messages.h"
#include "Core/SmartPtr.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using TestSupport::CapturingSink;
using Entry = TestSupport::LogEntry;

// Routes the log into a capturing sink for the test's duration.
class LogFixture : public ::testing::Test {
protected:
    void SetUp() override {
        previous = Core::Log::setSink(sink);
        // The trace switch outlives a test, so it is set to a known state here and again in
        // TearDown.
        Core::Log::setTraceEnabled(false);
    }
    void TearDown() override {
        Core::Log::setSink(previous);
        Core::Log::setTraceEnabled(false);
    }
    // GoogleTest builds a new fixture object for each test, so the list of entries starts empty.
    std::shared_ptr<CapturingSink> sink = std::make_shared<CapturingSink>();
    // What setSink returned in SetUp. It may be null, which stands for the default sink and
    // restores it when handed back.
    std::shared_ptr<Core::LogSink> previous;
};

using ExceptionTest = LogFixture;
using LogTest = LogFixture;

TEST_F(ExceptionTest, RaiseRecordsTheLocationLogsOnceThenThrows) {
    try {
        // The single argument fills {0} of the message text, which gives the quoted MIME type
        // expected below.
        Core::raise(Core::Exception(Core::Messages::EncoderNotFound, Core::VariantArray()
                                                                         << "image/x-none"),
                    "BitmapOutputContext", 321);
        // Reached only if raise returns, which it must not do.
        FAIL() << "no exception";
    } catch (const Core::Exception& e) {
        // The literal pins the number behind EncoderNotFound, so renumbering the constant fails
        // here.
        EXPECT_EQ(e.getMessageNumber(), 36008);
        EXPECT_EQ(e.getSourceUnit().toUtf8(), "BitmapOutputContext");
        EXPECT_EQ(e.getLine(), 321);
        ASSERT_EQ(e.getArguments().size(), 1);
        EXPECT_STREQ(e.what(), "No image encoder for the MIME type 'image/x-none'");
        EXPECT_EQ(e.getMessage().toUtf8(), e.what());
    }
    // An assertion rather than an expectation, because the next line indexes the first entry.
    ASSERT_EQ(sink->entries().size(), 1u);
    const Entry entry = sink->entries()[0];
    EXPECT_EQ(entry.severity, Core::Log::Error);
    EXPECT_NE(entry.text.find("36008"), std::string::npos) << entry.text;
    EXPECT_NE(entry.text.find("No image encoder for the MIME type 'image/x-none'"),
              std::string::npos)
        << entry.text;
    EXPECT_NE(entry.text.find("at BitmapOutputContext:321"), std::string::npos) << entry.text;
}

TEST_F(ExceptionTest, CopiesKeepEverything) {
    Core::Exception original(Core::Messages::PrintPageStartFailed, Core::VariantArray()
                                                                       << "P" << 5);
    // Sets the location without throwing or logging, so the copies have a unit and a line to carry
    // over.
    original.initCodeLocation("PrinterOutputContext", 105);
    const Core::Exception copy(original);
    // Starts as an empty exception, so the assignment has to replace number, location and text
    // alike.
    Core::Exception assigned;
    assigned = original;
    // The cast gives both pointers one type; without it the braced list mixes const and non-const
    // pointers and the loop does not compile.
    for (const Core::Exception* e : {&copy, static_cast<const Core::Exception*>(&assigned)}) {
        EXPECT_EQ(e->getMessageNumber(), 36013);
        EXPECT_EQ(e->getSourceUnit().toUtf8(), "PrinterOutputContext");
        EXPECT_EQ(e->getLine(), 105);
        EXPECT_STREQ(e->what(), "Printing on 'P' could not start a page (error 5)");
    }
    EXPECT_TRUE(sink->entries().empty()) << "only logError logs";
}

TEST_F(ExceptionTest, EmptyExceptionHasNumberZeroAndAText) {
    Core::Exception e;
    EXPECT_EQ(e.getMessageNumber(), 0);
    EXPECT_GT(std::strlen(e.what()), 0u);
    // Logging by hand with no location set: the line must leave out the " at unit:line" part
    // instead of printing an empty one.
    e.logError();
    ASSERT_EQ(sink->entries().size(), 1u);
    EXPECT_EQ(sink->entries()[0].text.find(" at "), std::string::npos)
        << "no location was recorded: " << sink->entries()[0].text;
}

TEST_F(ExceptionTest, FixedTextsOfTheSpecialExceptions) {
    Core::NullPointerException null;
    Core::UnreacheableCodeException unreachable;
    EXPECT_EQ(null.getMessageNumber(), 0);
    EXPECT_EQ(unreachable.getMessageNumber(), 0);
    EXPECT_STREQ(null.what(), "Null pointer");
    EXPECT_STREQ(unreachable.what(), "Unreachable code");
    // Thrown by value as their own type and caught as the base.
    try {
        Core::raise(Core::UnreacheableCodeException(), "GraphicsOutputContext", 77);
    } catch (const Core::UnreacheableCodeException& e) {
        // If raise threw a copy cut down to the base type, this handler would not match and the
        // exception would leave the test.
        EXPECT_EQ(e.getLine(), 77);
    }
    // The two exceptions built at the top were never raised, so only the raised one has a line.
    ASSERT_EQ(sink->entries().size(), 1u);
    EXPECT_NE(sink->entries()[0].text.find("Unreachable code at GraphicsOutputContext:77"),
              std::string::npos)
        << sink->entries()[0].text;
}

struct Dummy : Core::Object {
    int value = 3;
};

// Both ways of dereferencing are tried: the first pass uses the arrow operator, the second the
// star operator.
TEST_F(ExceptionTest, EmptySmartPtrDereferenceThrowsNullPointerFromSmartPtr) {
    Core::SmartPtr<Dummy> empty;
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            if (attempt == 0) {
                (void)empty->value;
            } else {
                (void)(*empty).value;
            }
            FAIL() << "no exception";
        } catch (const Core::NullPointerException& e) {
            EXPECT_EQ(e.getSourceUnit().toUtf8(), "SmartPtr");
            EXPECT_GT(e.getLine(), 0);
        }
    }
    // One line for each of the two dereferences. The direct throwNullPointer call comes after this
    // count on purpose.
    EXPECT_EQ(sink->entries().size(), 2u);
    EXPECT_THROW(Core::throwNullPointer("Unit", 1), Core::NullPointerException);
}

TEST_F(ExceptionTest, LastSystemErrorIsTheTextOfErrno) {
    // errno is set directly before the call, since library calls in between could overwrite it.
    errno = ENOENT;
    EXPECT_EQ(Core::Exception::getLastSystemError().toUtf8(), "No such file or directory");
    errno = EACCES;
    EXPECT_EQ(Core::Exception::getLastSystemError().toUtf8(), "Permission denied");
}

TEST_F(LogTest, SeveritiesReachTheSinkAndTracesOnlyWhenEnabled) {
    EXPECT_TRUE(Core::Log::isLoggingEnabled(Core::Log::Error));
    EXPECT_TRUE(Core::Log::isLoggingEnabled(Core::Log::Warning));
    EXPECT_FALSE(Core::Log::isLoggingEnabled(Core::Log::Trace));

    Core::Log::trace(Core::String("hidden trace"));
    Core::Log::warning(Core::String("a warning"));
    Core::Log::error(Core::String("an error"));
    Core::Log::setTraceEnabled(true);
    // The plain number 8 follows the trace switch too: enabled here, disabled again once the
    // switch is off.
    EXPECT_TRUE(Core::Log::isLoggingEnabled(8));
    Core::Log::trace(Core::String("visible trace"));
    Core::Log::setTraceEnabled(false);
    EXPECT_FALSE(Core::Log::isLoggingEnabled(8));
    Core::Log::trace(Core::String("hidden again"));

    // Five messages were sent, and the two traces sent while the switch was off are dropped, which
    // leaves the warning, the error and one trace in order.
    ASSERT_EQ(sink->entries().size(), 3u);
    EXPECT_EQ(sink->entries()[0].severity, Core::Log::Warning);
    EXPECT_EQ(sink->entries()[0].text, "a warning");
    EXPECT_EQ(sink->entries()[1].severity, Core::Log::Error);
    EXPECT_EQ(sink->entries()[2].severity, Core::Log::Trace);
    EXPECT_EQ(sink->entries()[2].text, "visible trace");
}

TEST_F(LogTest, SetSinkReturnsThePreviousAndNullRestoresTheDefault) {
    auto second = std::make_shared<CapturingSink>();
    EXPECT_EQ(Core::Log::setSink(second), sink);
    Core::Log::warning(Core::String("to second"));
    // Installs the default by passing null, and returns the sink that was active until now.
    EXPECT_EQ(Core::Log::setSink(nullptr), second);
    EXPECT_EQ(Core::Log::setSink(sink), nullptr); // the default was in use
    EXPECT_TRUE(sink->entries().empty());
    ASSERT_EQ(second->entries().size(), 1u);
    EXPECT_EQ(second->entries()[0].text, "to second");
}

TEST_F(LogTest, ConcurrentWritersAreSerialised) {
    // The sink is not thread-safe itself: the log must call it one at a time.
    constexpr int kThreads = 8;
    // Constant expressions can be read in the thread's lambda without being captured.
    constexpr int kPerThread = 500;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([] {
            for (int i = 0; i < kPerThread; ++i) {
                Core::Log::warning(Core::String("w"));
            }
        });
    }
    for (auto& w : workers) {
        // All writers must have finished before the entries are read, because the test reads them
        // without a lock.
        w.join();
    }
    // 8 threads with 500 lines each make 4000 entries; overlapping calls into the sink could lose
    // some or corrupt the list.
    EXPECT_EQ(sink->entries().size(), static_cast<std::size_t>(kThreads * kPerThread));
}

} // namespace
