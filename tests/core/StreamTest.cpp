/*
 * Tests byte arrays and the memory and file streams that read and write through them. Copies of a
 * byte array share storage until one is resized, and an array can also wrap memory that belongs to
 * the caller. One parameterised suite runs the same write, seek and read sequences on both stream
 * kinds, so they stay interchangeable behind the Stream interface. Separate tests cover what only
 * one kind does: open modes, closing, buffering and open errors for files, and very large
 * positions for memory.
 */
#include "TestFiles.h"
#include "support/LogCapture.h"

#include "Core/ByteArray.h"
#include "Core/Exception.h"
#include "Core/IO/FileStream.h"
#include "Core/IO/MemoryStream.h"
#include "Core/Messages.h"
#include "Core/SmartPtr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

using Core::ByteArray;
using Core::SmartPtr;
using Core::IO::FileStream;
using Core::IO::MemoryStream;
using Core::IO::Stream;

namespace {

ByteArray bytesOf(const std::string& text) {
    ByteArray a(text.size());
    std::memcpy(a.ptr(), text.data(), text.size());
    return a;
}

// Takes the first n bytes, zeros included. The caller must keep n within the array's size, as
// nothing checks it here.
std::string textOf(const ByteArray& a, std::size_t n) {
    return std::string(reinterpret_cast<const char*>(a.ptr()), n);
}

// Walks one array through copy, resize and move. Writes through a copy show in the original until
// the copy is resized, and from then on the two are independent.
TEST(ByteArrayTest, OwnStorageIsZeroFilledAndSharedByCopies) {
    ByteArray empty;
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(empty.ptr(), nullptr);

    ByteArray a(16);
    ASSERT_EQ(a.size(), 16u);
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a.ptr()[i], 0);
    }
    ByteArray copy = a;
    copy.ptr()[3] = 9;
    EXPECT_EQ(a.ptr()[3], 9) << "copies share storage";

    // Grows from 16 to 20 bytes and keeps the old content; the added bytes are zero.
    copy.resize(20, true);
    EXPECT_EQ(copy.size(), 20u);
    EXPECT_EQ(copy.ptr()[3], 9) << "kept bytes";
    EXPECT_EQ(copy.ptr()[19], 0);
    copy.ptr()[3] = 1;
    EXPECT_EQ(a.ptr()[3], 9) << "resize gives own storage";

    ByteArray shrunk = a;
    // Without keeping, even the bytes that would still fit are dropped and the new storage is
    // zeroed.
    shrunk.resize(2, false);
    EXPECT_EQ(shrunk.size(), 2u);
    EXPECT_EQ(shrunk.ptr()[0], 0);
    shrunk.resize(0);
    EXPECT_TRUE(shrunk.empty());

    ByteArray moved = std::move(a);
    // Moving leaves the source empty instead of sharing the storage.
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(moved.ptr()[3], 9);
}

TEST(ByteArrayTest, WrapWritesIntoTheCallersMemoryAndCopyDoesNot) {
    std::uint8_t memory[4] = {1, 2, 3, 4};
    // With false the array uses the caller's memory directly, so that memory must outlive the
    // array and its copies.
    ByteArray wrapped(memory, sizeof memory, false);
    EXPECT_EQ(wrapped.ptr(), memory);
    wrapped.ptr()[0] = 42;
    EXPECT_EQ(memory[0], 42);
    ByteArray wrappedCopy = wrapped;
    EXPECT_EQ(wrappedCopy.ptr(), memory);

    // Copies the bytes as they are now, including the 42 written through the wrapper above.
    ByteArray taken(memory, sizeof memory, Core::ByteOwnership::Copy);
    EXPECT_NE(taken.ptr(), memory);
    taken.ptr()[1] = 99;
    EXPECT_EQ(memory[1], 2);
    EXPECT_EQ(taken.ptr()[0], 42);

    // Wrapped memory cannot grow, so resizing moves the content into storage of the array's own.
    wrapped.resize(8, true);
    EXPECT_NE(wrapped.ptr(), memory);
    EXPECT_EQ(wrapped.ptr()[3], 4);
    wrapped.ptr()[3] = 0;
    EXPECT_EQ(memory[3], 4) << "after resize the wrapped memory is left alone";
}

TEST(ByteArrayTest, RefusesNullBytesAndAbsurdSizes) {
    const TestSupport::LogCapture quiet;
    EXPECT_THROW(ByteArray(nullptr, 4, false), Core::NullPointerException);
    // Null is accepted only together with a size of zero.
    EXPECT_NO_THROW(ByteArray(nullptr, 0, true));
    EXPECT_THROW(ByteArray(std::numeric_limits<std::size_t>::max() / 2), std::bad_alloc);
    ByteArray a(4);
    EXPECT_THROW(a.resize(std::numeric_limits<std::size_t>::max() / 2), std::bad_alloc);
    // The new storage has to be obtained before the old one is given up, or the failure would lose
    // the content.
    EXPECT_EQ(a.size(), 4u) << "a failed resize leaves the array as it was";
}

// Both stream kinds must behave the same through the Stream interface.
class StreamContract : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // The parameter picks the kind; a value other than "memory" selects the file stream.
        if (GetParam() == "memory") {
            stream = new MemoryStream();
        } else {
            stream = new FileStream(Core::String(scratch.file("stream.bin").c_str()),
                                    FileStream::Create);
        }
    }
    // Declared before the stream, so it is destroyed after it and the directory object outlives
    // the open file.
    CoreTests::ScratchDirectory scratch{"core-stream"};
    SmartPtr<Stream> stream;
    TestSupport::LogCapture log;
};

TEST_P(StreamContract, WriteSeekRead) {
    stream->write(bytesOf("hello world"), 0, 11);
    EXPECT_EQ(stream->length(), 11);
    // A move of zero from the current position changes nothing and returns the position, which
    // makes it the position query.
    EXPECT_EQ(stream->seek(0, Stream::Current), 11);
    EXPECT_EQ(stream->seek(6, Stream::Begin), 6);

    ByteArray buffer(16);
    // From position 6 of 11, a request for ten bytes returns the five that exist and stores them
    // from index 2 of the buffer.
    EXPECT_EQ(stream->read(buffer, 2, 10), 5) << "only five bytes are left";
    EXPECT_EQ(textOf(buffer, 7).substr(2), "world");
    EXPECT_EQ(stream->read(buffer, 0, 4), 0) << "at the end";

    // Five before the end of 11 is position 6, where the next write replaces "w" without changing
    // the length.
    EXPECT_EQ(stream->seek(-5, Stream::End), 6);
    stream->write(bytesOf("W"), 0, 1);
    EXPECT_EQ(stream->seek(0, Stream::Begin), 0);
    EXPECT_EQ(stream->read(buffer, 0, 11), 11);
    EXPECT_EQ(textOf(buffer, 11), "hello World");

    // Part of a buffer: bytes [2, 5) of "abcdef".
    stream->seek(0, Stream::End);
    // The start and count refer to the buffer, not the stream, so this appends "cde" and the
    // length goes from 11 to 14.
    stream->write(bytesOf("abcdef"), 2, 3);
    EXPECT_EQ(stream->length(), 14);
    stream->seek(-3, Stream::Current);
    EXPECT_EQ(stream->read(buffer, 0, 3), 3);
    EXPECT_EQ(textOf(buffer, 3), "cde");
}

// Position 5 lies beyond the two bytes written. Only the later write grows the stream, to 5 + 1 =
// 6 bytes, and the gap at 2 to 4 reads as zeros.
TEST_P(StreamContract, SeekingPastTheEndAndWritingFillsWithZeros) {
    stream->write(bytesOf("ab"), 0, 2);
    EXPECT_EQ(stream->seek(5, Stream::Begin), 5);
    EXPECT_EQ(stream->length(), 2) << "seeking alone does not grow the stream";
    ByteArray buffer(4);
    EXPECT_EQ(stream->read(buffer, 0, 4), 0);
    stream->write(bytesOf("z"), 0, 1);
    EXPECT_EQ(stream->length(), 6);
    stream->seek(0, Stream::Begin);
    ByteArray all(6);
    ASSERT_EQ(stream->read(all, 0, 6), 6);
    // The explicit length is needed, as a plain C string would end at the first zero byte.
    EXPECT_EQ(textOf(all, 6), std::string("ab\0\0\0z", 6));
}

TEST_P(StreamContract, BadRangesAndPositionsThrowAndChangeNothing) {
    stream->write(bytesOf("abc"), 0, 3);
    ByteArray buffer(4);
    struct Range {
        int start;
        int count;
    };
    // With a buffer of four bytes these are a negative start, a negative count, an end at 5, an
    // empty range that starts past the end, and a sum too large for an int. The last one requires
    // a check that does not add start and count as ints.
    for (const Range r : {Range{-1, 1}, Range{0, -1}, Range{3, 2}, Range{5, 0},
                          Range{1, std::numeric_limits<int>::max()}}) {
        EXPECT_THROW(stream->read(buffer, r.start, r.count), Core::Exception)
            << r.start << "," << r.count;
        EXPECT_THROW(stream->write(buffer, r.start, r.count), Core::Exception)
            << r.start << "," << r.count;
    }
    // The failed calls must not have moved the position or written anything.
    EXPECT_EQ(stream->seek(0, Stream::Current), 3);
    // Four before the end of three bytes would be position -1.
    EXPECT_THROW(stream->seek(-4, Stream::End), Core::Exception);
    EXPECT_THROW(stream->seek(-1, Stream::Begin), Core::Exception);
    // Adding the length of 3 to the largest 64-bit value would overflow, so it must be caught
    // before the sum is made.
    EXPECT_THROW(stream->seek(std::numeric_limits<std::int64_t>::max(), Stream::End),
                 Core::Exception);
    // The origin 3 is refused, even with an offset of zero.
    EXPECT_THROW(stream->seek(0, 3), Core::Exception);
    EXPECT_EQ(stream->seek(0, Stream::Current), 3);
    EXPECT_EQ(stream->length(), 3);
    // Every throw was logged at its site with the stream's name.
    ASSERT_FALSE(log.entries().empty());
    // Matches the end of the unit name and the colon before the line number, so it fits both kinds
    // of stream.
    EXPECT_NE(log.entries().back().text.find("Stream:"), std::string::npos)
        << log.entries().back().text;

    try {
        stream->read(buffer, 3, 2);
    } catch (const Core::Exception& e) {
        EXPECT_EQ(e.getMessageNumber(), Core::Messages::BufferRangeInvalid);
        EXPECT_EQ(e.getMessage().toUtf8(),
                  "The range starting at 3 with 2 bytes does not lie within a buffer of 4 bytes");
    }
}

// Runs each test of the suite twice, once per stream kind.
INSTANTIATE_TEST_SUITE_P(Kinds, StreamContract, ::testing::Values("memory", "file"));

TEST(MemoryStreamTest, BytesShowTheContent) {
    MemoryStream m;
    m.write(bytesOf("xyz"), 0, 3);
    EXPECT_EQ(std::string(m.bytes().begin(), m.bytes().end()), "xyz");
}

TEST(MemoryStreamTest, AWriteFarBeyondTheEndFailsCleanly) {
    MemoryStream m;
    // Seeking this far is allowed, since it allocates nothing. Writing three bytes from here would
    // pass the largest 64-bit position, so the write must fail and leave the stream empty.
    m.seek(std::numeric_limits<std::int64_t>::max() - 1, Stream::Begin);
    EXPECT_THROW(m.write(bytesOf("abc"), 0, 3), std::bad_alloc);
    EXPECT_EQ(m.length(), 0);
}

TEST(FileStreamTest, ReadModeReadsAnExistingFileAndRefusesWrites) {
    CoreTests::ScratchDirectory scratch("core-filestream");
    const std::string path = scratch.file("in.txt");
    std::ofstream(path) << "content";
    const TestSupport::LogCapture log;
    SmartPtr<FileStream> in(new FileStream(Core::String(path.c_str()), FileStream::Read));
    EXPECT_EQ(in->length(), 7);
    ByteArray buffer(7);
    EXPECT_EQ(in->read(buffer, 0, 7), 7);
    EXPECT_EQ(textOf(buffer, 7), "content");
    // The mode is enforced on writing, even though the range itself is valid.
    EXPECT_THROW(in->write(buffer, 0, 1), Core::Exception);
    in->close();
    // Closing twice is allowed, while reading, seeking and asking for the length after closing
    // throw.
    EXPECT_NO_THROW(in->close());
    EXPECT_THROW(in->read(buffer, 0, 1), Core::Exception);
    EXPECT_THROW(in->length(), Core::Exception);
    EXPECT_THROW(in->seek(0, 0), Core::Exception);
}

TEST(FileStreamTest, CreateTruncatesAndCloseFlushes) {
    CoreTests::ScratchDirectory scratch("core-filestream");
    const std::string path = scratch.file("out.bin");
    std::ofstream(path) << "old old old";
    {
        FileStream out(Core::String(path.c_str()), FileStream::Create);
        // Opening with Create has already discarded the old content, before anything is written.
        EXPECT_EQ(out.length(), 0);
        out.write(bytesOf("new"), 0, 3);
        EXPECT_EQ(out.length(), 3) << "buffered bytes count";
        out.close();
    }
    // Reads through an independent stream, which sees only what closing has passed on to the
    // system.
    std::ifstream in(path);
    std::string content;
    std::getline(in, content);
    EXPECT_EQ(content, "new");
}

// The kernel's count of this process's read and write calls.
std::pair<long, long> systemCallCounts() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long value = 0;
    // Stays at -1 if the counter is not found, which lets the caller tell that apart from a count
    // of zero.
    long reads = -1;
    long writes = -1;
    while (io >> key >> value) {
        if (key == "syscr:") {
            reads = value;
        } else if (key == "syscw:") {
            writes = value;
        }
    }
    return {reads, writes};
}

// An encoder writes a file in small pieces and asks for the position now and
// then: the C buffer must gather them. Only a switch between reading and
// writing needs a positioning call, and only a real move flushes.
TEST(FileStreamTest, SmallWritesAndPositionQueriesAreBufferedWithoutReadingBack) {
    CoreTests::ScratchDirectory scratch("core-filestream");
    const std::string path = scratch.file("small-writes.bin");
    FileStream out(Core::String(path.c_str()), FileStream::Create);
    const ByteArray piece =
        bytesOf("0123456789abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnop");
    // Reading the counts costs calls of its own: measured, then taken off.
    const auto probe = systemCallCounts();
    // The difference between two queries in a row is the cost of one query, which is later
    // subtracted from the measured reads.
    const auto before = systemCallCounts();
    ASSERT_GE(before.first, 0) << "/proc/self/io unreadable";
    const long probeReads = before.first - probe.first;
    constexpr int kPieces = 2000;
    for (int i = 0; i < kPieces; ++i) {
        out.write(piece, 0, static_cast<int>(piece.size()));
        // Asks for the position after each piece of 62 bytes, so it must grow by 62 each time. If
        // the query flushed the buffer, there would be about 2000 write calls.
        ASSERT_EQ(out.seek(0, Stream::Current), static_cast<std::int64_t>(piece.size()) * (i + 1));
    }
    const auto after = systemCallCounts();
    EXPECT_EQ(after.first - before.first - probeReads, 0) << "reads while only writing";
    // 124 KB through a buffer of at least 4 KiB.
    EXPECT_LE(after.second - before.second, 40) << "writes";

    // Reading back after writing, and writing after reading, still work.
    ASSERT_EQ(out.seek(0, Stream::Begin), 0);
    ByteArray head(10);
    ASSERT_EQ(out.read(head, 0, 10), 10);
    EXPECT_EQ(std::memcmp(head.ptr(), piece.ptr(), 10), 0);
    // Follows a read with no seek in between, so the stream itself has to reposition when it
    // changes direction. The two bytes must land at position 10, right behind the bytes just read.
    out.write(bytesOf("XY"), 0, 2);
    ASSERT_EQ(out.seek(10, Stream::Begin), 10);
    ByteArray two(2);
    ASSERT_EQ(out.read(two, 0, 2), 2);
    EXPECT_EQ(std::memcmp(two.ptr(), "XY", 2), 0);
    // The two bytes replaced existing ones, so the length is still 62 times 2000.
    EXPECT_EQ(out.length(), static_cast<std::int64_t>(piece.size()) * kPieces);
}

TEST(FileStreamTest, OpenFailureCarriesThePathAndTheSystemText) {
    const TestSupport::LogCapture log;
    try {
        FileStream missing(Core::String("/nonexistent-dir/missing.bin"), FileStream::Read);
        FAIL() << "opened a missing file";
    } catch (const Core::Exception& e) {
        EXPECT_EQ(e.getMessageNumber(), Core::Messages::FileOpenFailed);
        EXPECT_EQ(e.getMessage().toUtf8(),
                  "Cannot open the file '/nonexistent-dir/missing.bin': No such file or directory");
        EXPECT_EQ(e.getSourceUnit().toUtf8(), "FileStream");
    }
    // A failed open is logged once, not again on its way to the caller.
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].severity, Core::Log::Error);
}

} // namespace

// The empty array has a null pointer, yet the range from 0 with 0 bytes is valid for it. The read
// must return 0 without moving the position, although four bytes are available.
TEST(MemoryStreamTest, ZeroByteReadIntoAnEmptyBufferReadsNothing) {
    Core::SmartPtr<Core::IO::MemoryStream> stream(new Core::IO::MemoryStream());
    Core::ByteArray data(4);
    stream->write(data, 0, 4);
    stream->seek(0, Core::IO::Stream::Begin);
    Core::ByteArray empty;
    EXPECT_EQ(stream->read(empty, 0, 0), 0);
    EXPECT_EQ(stream->seek(0, Core::IO::Stream::Current), 0);
}
