// The COM stream over a Core stream, called as the encoders call it: through
// the IStream interface.
#include "Core/Exception.h"
#include "Core/IO/MemoryStream.h"
#include "Core/SmartPtr.h"
#include "raster/ComPtr.h"
#include "raster/StreamToIStreamAdaptor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <numeric>
#include <vector>

namespace RasterTests {
namespace {

using Core::SmartPtr;

// An id that differs from the three the adaptor answers to.
constexpr IID kOtherInterface{
    0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Wraps an offset in the union that Seek takes, so that it can be written inside a call.
LARGE_INTEGER move(LONGLONG offset) {
    LARGE_INTEGER value;
    value.QuadPart = offset;
    return value;
}

// The unsigned counterpart, used both for byte counts and for the starting values of output
// parameters.
ULARGE_INTEGER count(ULONGLONG n) {
    ULARGE_INTEGER value;
    value.QuadPart = n;
    return value;
}

// A memory stream holding the bytes 0, 1, 2, ... and an adaptor over it that
// the test holds one reference to.
class StreamAdaptorTest : public ::testing::Test {
protected:
    // Fills the stream with size bytes, each the low byte of its position: past 255 the values
    // start again, so position 256 holds 0. An empty stream skips the write.
    explicit StreamAdaptorTest(int size = 100) : stream(new Core::IO::MemoryStream()) {
        std::vector<std::uint8_t> content(static_cast<std::size_t>(size));
        std::iota(content.begin(), content.end(), std::uint8_t{0});
        if (size > 0) {
            stream->write(Core::ByteArray(content.data(), content.size(), true), 0, size);
        }
        // The write left the position at the end; the tests expect to begin at 0.
        stream->seek(0, Core::IO::Stream::Begin);
        // A new adaptor has a count of zero, so the AddRef that follows gives the fixture the one
        // reference it owns.
        adaptor = new StreamToIStreamAdaptor(stream.get());
        adaptor->AddRef();
    }
    // Destroys the adaptor if the test has balanced its own references. The body runs before the
    // members are destroyed, so the stream still exists at this point.
    ~StreamAdaptorTest() override { adaptor->Release(); }

    // A seek by zero from the current position reports the position without moving it.
    std::int64_t position() { return stream->seek(0, Core::IO::Stream::Current); }

    SmartPtr<Core::IO::MemoryStream> stream;
    IStream* adaptor = nullptr;
};

// Follows the count from 0 to 2 and back, then checks that the stream outlives its adaptor.
TEST(StreamAdaptorLifetime, CountStartsAtZeroAndTheLastReleaseLeavesTheStreamOpen) {
    SmartPtr<Core::IO::MemoryStream> stream(new Core::IO::MemoryStream());
    auto* adaptor = new StreamToIStreamAdaptor(stream.get());
    EXPECT_EQ(adaptor->AddRef(), 1u); // so it was 0
    EXPECT_EQ(adaptor->AddRef(), 2u);
    EXPECT_EQ(adaptor->Release(), 1u);
    EXPECT_EQ(adaptor->Release(), 0u); // destroyed here (the sanitizers watch)
    // Only the test's own reference is left, so the adaptor holds none after its destruction.
    EXPECT_EQ(stream->getRefCount(), 1);
    // A write that succeeds shows that the stream was not closed along with the adaptor.
    stream->write(Core::ByteArray(4), 0, 4);
    EXPECT_EQ(stream->length(), 4);
}

TEST_F(StreamAdaptorTest, QueryInterfaceAnswersTheThreeStreamInterfacesWithItself) {
    const IID* const supported[] = {&IID_IStream, &IID_ISequentialStream, &IID_IUnknown};
    for (const IID* iid : supported) {
        void* answer = nullptr;
        EXPECT_EQ(adaptor->QueryInterface(*iid, &answer), S_OK);
        EXPECT_EQ(answer, static_cast<void*>(adaptor));
        // The query added one reference to the test's one.
        EXPECT_EQ(adaptor->Release(), 1u);
    }
}

TEST_F(StreamAdaptorTest, QueryInterfaceRefusesOtherInterfacesWithoutAReference) {
    // Starts as a non-null pointer, so the null checked below must have been stored by the call.
    void* answer = adaptor;
    EXPECT_EQ(adaptor->QueryInterface(kOtherInterface, &answer), E_NOINTERFACE);
    EXPECT_EQ(answer, nullptr);
    // The fixture's reference plus this one make 2; a refused query that had added a reference
    // would give 3.
    EXPECT_EQ(adaptor->AddRef(), 2u);
    adaptor->Release();
}

// Reading at or across the end is a success with a smaller count: from 60 a request for 100 gets
// the 40 bytes left, and from 100 it gets none.
TEST_F(StreamAdaptorTest, ReadReportsWhatTheStreamHadLeft) {
    struct Case {
        std::int64_t from;
        ULONG asked;
        ULONG expected;
    };
    const Case cases[] = {{0, 10, 10}, {60, 100, 40}, {100, 10, 0}, {30, 0, 0}};
    for (const Case& c : cases) {
        stream->seek(c.from, Core::IO::Stream::Begin);
        // The extra byte is a guard behind the requested range. The stream holds only values 0 to
        // 99, so 0xEE cannot be mistaken for its content.
        std::vector<std::uint8_t> buffer(c.asked + 1, 0xEE);
        // A value no case expects, so that the adaptor has to store the count even when it is 0.
        ULONG read = 12345;
        EXPECT_EQ(adaptor->Read(buffer.data(), c.asked, &read), S_OK);
        EXPECT_EQ(read, c.expected);
        for (ULONG i = 0; i < read; ++i) {
            EXPECT_EQ(buffer[i], static_cast<std::uint8_t>(c.from + i));
        }
        EXPECT_EQ(buffer[c.asked], 0xEE); // nothing beyond the request
        EXPECT_EQ(position(), c.from + c.expected);
    }
}

// Ten bytes written at 95 replace the last five and append five more, which gives a length of 105.
TEST_F(StreamAdaptorTest, WriteReportsTheRequestedCountAndLandsAtThePosition) {
    stream->seek(95, Core::IO::Stream::Begin);
    const std::uint8_t bytes[10] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    ULONG written = 0;
    EXPECT_EQ(adaptor->Write(bytes, sizeof bytes, &written), S_OK);
    EXPECT_EQ(written, 10u);
    ASSERT_EQ(stream->length(), 105);
    EXPECT_EQ(std::memcmp(stream->bytes().data() + 95, bytes, sizeof bytes), 0);
    // An empty write succeeds, and the caller may pass null for the count.
    EXPECT_EQ(adaptor->Write(bytes, 0, nullptr), S_OK);
}

TEST_F(StreamAdaptorTest, SeekMapsTheOriginsAndReportsTheNewPosition) {
    struct Case {
        std::int64_t from;
        LONGLONG offset;
        DWORD origin;
        std::int64_t expected;
    };
    const Case cases[] = {
        {50, 7, STREAM_SEEK_SET, 7},    {50, 3, STREAM_SEEK_CUR, 53},
        {50, -20, STREAM_SEEK_CUR, 30}, {50, 0, STREAM_SEEK_END, 100},
        {50, -5, STREAM_SEEK_END, 95},
    };
    for (const Case& c : cases) {
        stream->seek(c.from, Core::IO::Stream::Begin);
        // All bits are set beforehand, so a result stored in only one 32-bit half would show.
        ULARGE_INTEGER reported = count(0xFFFFFFFFFFFFFFFFull);
        EXPECT_EQ(adaptor->Seek(move(c.offset), c.origin, &reported), S_OK);
        EXPECT_EQ(reported.QuadPart, static_cast<ULONGLONG>(c.expected));
        EXPECT_EQ(position(), c.expected);
        // The new position is optional. With STREAM_SEEK_CUR this second call moves the stream
        // again, so the position is not checked after it, and the next case starts with a seek of
        // its own.
        EXPECT_EQ(adaptor->Seek(move(c.offset), c.origin, nullptr), S_OK);
    }
}

// The valid origins are 0, 1 and 2, which makes 3 the first unknown one.
TEST_F(StreamAdaptorTest, SeekWithAnUnknownOriginFailsAndLeavesThePosition) {
    stream->seek(42, Core::IO::Stream::Begin);
    ULARGE_INTEGER reported = count(7);
    EXPECT_EQ(adaptor->Seek(move(0), 3, &reported), E_INVALIDARG);
    EXPECT_EQ(position(), 42);
}

// A stream of 6 GiB that holds no bytes: a read answers the low byte of each
// position, a write only moves the position. Enough to address a multi-page
// TIFF beyond 4 GiB without writing one.
class SparseStream : public Core::IO::Stream {
public:
    // 0x180000000 in hexadecimal: cut to 32 bits it would read as 2 GiB, so a lost upper half is
    // noticed.
    static constexpr std::int64_t kLength = std::int64_t{6} << 30;

    int read(Core::ByteArray& buffer, int start, int count) override {
        // Limits the count to what is left: 4 bytes before the end a request for 10 gives 4, and
        // at or past the end the clamp gives 0.
        const auto n = static_cast<int>(std::clamp<std::int64_t>(kLength - position, 0, count));
        for (int i = 0; i < n; ++i) {
            buffer.ptr()[start + i] = static_cast<std::uint8_t>(position + i);
        }
        position += n;
        return n;
    }
    void write(const Core::ByteArray&, int, int count) override { position += count; }
    std::int64_t length() override { return kLength; }
    std::int64_t seek(std::int64_t offset, int origin) override {
        // An origin other than Begin or Current counts from the end.
        const std::int64_t from = origin == Begin ? 0 : origin == Current ? position : kLength;
        // Throws before the position is assigned, so a failed seek leaves it where it was.
        // Positions past the end are accepted.
        if (from + offset < 0) {
            throw Core::Exception(102);
        }
        position = from + offset;
        return position;
    }
    // Public, so that tests can set and check it without going through seek.
    std::int64_t position = 0;
};

// Both adaptors live on the stack, so the test takes no references to them: a Release down to zero
// would destroy an object that was not allocated with new.
TEST(StreamAdaptorBeyond4GiB, SeekStatAndCopyToUseAll64Bits) {
    SmartPtr<SparseStream> stream(new SparseStream());
    StreamToIStreamAdaptor adaptor(stream.get());
    constexpr std::int64_t kGiB = std::int64_t{1} << 30;
    struct Case {
        std::int64_t from;
        LONGLONG offset;
        DWORD origin;
        std::int64_t expected;
    };
    // Offsets that go wrong when cut to 32 bits: 4 GiB + 9 would become 9, and -4 GiB would become
    // 0 and leave the position at 5 GiB. The third case ends at 6.5 GiB, past the end of the
    // stream, and still succeeds.
    const Case cases[] = {
        {0, (LONGLONG{1} << 32) + 9, STREAM_SEEK_SET, (std::int64_t{1} << 32) + 9},
        {5 * kGiB, -(LONGLONG{1} << 32), STREAM_SEEK_CUR, kGiB},
        {5 * kGiB, 3 * kGiB / 2, STREAM_SEEK_CUR, 5 * kGiB + 3 * kGiB / 2},
        {0, -5, STREAM_SEEK_END, SparseStream::kLength - 5},
        {0, -5 * kGiB, STREAM_SEEK_END, kGiB},
    };
    for (const Case& c : cases) {
        stream->position = c.from;
        ULARGE_INTEGER reported = count(0);
        EXPECT_EQ(adaptor.Seek(move(c.offset), c.origin, &reported), S_OK);
        EXPECT_EQ(reported.QuadPart, static_cast<ULONGLONG>(c.expected)) << c.offset;
        EXPECT_EQ(stream->position, c.expected) << c.offset;
    }

    STATSTG stat{};
    EXPECT_EQ(adaptor.Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.cbSize.QuadPart, static_cast<ULONGLONG>(SparseStream::kLength));

    // Four bytes are left; a count of 4 GiB + 2 asks for more than that, not for 2.
    stream->position = SparseStream::kLength - 4;
    SmartPtr<Core::IO::MemoryStream> copy(new Core::IO::MemoryStream());
    StreamToIStreamAdaptor target(copy.get());
    ULARGE_INTEGER read = count(0);
    ULARGE_INTEGER written = count(0);
    EXPECT_EQ(adaptor.CopyTo(&target, count((ULONGLONG{1} << 32) + 2), &read, &written), S_OK);
    EXPECT_EQ(read.QuadPart, 4u);
    EXPECT_EQ(written.QuadPart, 4u);
    EXPECT_EQ(copy->length(), 4);
}

// GoogleTest creates fixtures through their default constructor, so another stream size needs a
// class of its own.
class StatTest : public StreamAdaptorTest {
protected:
    StatTest() : StreamAdaptorTest(1000) {}
};

TEST_F(StatTest, StatReportsAStreamOfTheLengthAndNothingElse) {
    for (const DWORD flag : {DWORD{STATFLAG_DEFAULT}, DWORD{STATFLAG_NONAME}}) {
        STATSTG stat;
        // Fills the structure with garbage, so each zero or null expected below has to be written
        // by Stat itself.
        std::memset(&stat, 0xAB, sizeof stat);
        EXPECT_EQ(adaptor->Stat(&stat, flag), S_OK);
        EXPECT_EQ(stat.type, static_cast<DWORD>(STGTY_STREAM));
        EXPECT_EQ(stat.cbSize.QuadPart, 1000u);
        // No name is given even for STATFLAG_DEFAULT, so the caller has no string to free.
        EXPECT_EQ(stat.pwcsName, nullptr);
        EXPECT_EQ(stat.mtime.dwLowDateTime, 0u);
        EXPECT_EQ(stat.atime.dwHighDateTime, 0u);
        EXPECT_EQ(stat.grfMode, 0u);
        EXPECT_EQ(stat.grfLocksSupported, 0u);
        EXPECT_EQ(stat.clsid, GUID{});
        EXPECT_EQ(stat.grfStateBits, 0u);
    }
}

// A target stream that records the writes it is asked for.
class RecordingStream : public StreamToIStreamAdaptor {
public:
    explicit RecordingStream(Core::IO::Stream* target) : StreamToIStreamAdaptor(target) {}
    // Counts the call before passing it on, so a write that fails is counted too. CopyTo reaches
    // this override through the virtual call on its target.
    HRESULT STDMETHODCALLTYPE Write(const void* pv, ULONG cb, ULONG* pcbWritten) override {
        ++writes;
        return StreamToIStreamAdaptor::Write(pv, cb, pcbWritten);
    }
    int writes = 0;
};

// From position 70 of 100 bytes, a request for 1000 copies 30, with the values 70 to 99. Both
// counts start at 99 so that they must be overwritten.
TEST_F(StreamAdaptorTest, CopyToMovesWhatIsLeftInOneReadAndOneWrite) {
    SmartPtr<Core::IO::MemoryStream> copy(new Core::IO::MemoryStream());
    RecordingStream target(copy.get());
    stream->seek(70, Core::IO::Stream::Begin);
    ULARGE_INTEGER read = count(99);
    ULARGE_INTEGER written = count(99);
    EXPECT_EQ(adaptor->CopyTo(&target, count(1000), &read, &written), S_OK);
    EXPECT_EQ(read.QuadPart, 30u);
    EXPECT_EQ(written.QuadPart, 30u);
    EXPECT_EQ(target.writes, 1);
    ASSERT_EQ(copy->length(), 30);
    EXPECT_EQ(copy->bytes()[0], 70);
    EXPECT_EQ(copy->bytes()[29], 99);

    // Nothing left: nothing read, nothing written, the target never called.
    EXPECT_EQ(adaptor->CopyTo(&target, count(10), &read, &written), S_OK);
    EXPECT_EQ(read.QuadPart, 0u);
    EXPECT_EQ(written.QuadPart, 0u);
    EXPECT_EQ(target.writes, 1);
}

// The source must stop at 25, leaving the rest for the next read, and the count of written bytes
// may be null.
TEST_F(StreamAdaptorTest, CopyToReadsNoMoreThanAsked) {
    SmartPtr<Core::IO::MemoryStream> copy(new Core::IO::MemoryStream());
    RecordingStream target(copy.get());
    ULARGE_INTEGER read = count(0);
    EXPECT_EQ(adaptor->CopyTo(&target, count(25), &read, nullptr), S_OK);
    EXPECT_EQ(read.QuadPart, 25u);
    EXPECT_EQ(copy->length(), 25);
    EXPECT_EQ(position(), 25);
}

TEST_F(StreamAdaptorTest, StorageOperationsAreNotImplemented) {
    IStream* clone = nullptr;
    // Wraps the calls in one signature, so that a single loop can check them all.
    const std::function<HRESULT()> calls[] = {
        [&] { return adaptor->SetSize(count(10)); },
        [&] { return adaptor->Commit(0); },
        [&] { return adaptor->Revert(); },
        [&] { return adaptor->LockRegion(count(0), count(10), 0); },
        [&] { return adaptor->UnlockRegion(count(0), count(10), 0); },
        [&] { return adaptor->Clone(&clone); },
    };
    for (const auto& call : calls) {
        EXPECT_EQ(call(), E_NOTIMPL);
    }
    // The refused SetSize, like the other calls, must have left length and position alone.
    EXPECT_EQ(stream->length(), 100);
    EXPECT_EQ(position(), 0);
}

// A stream that fails on every operation, as a closed file does.
class FailingStream : public Core::IO::Stream {
public:
    int read(Core::ByteArray&, int, int) override { throw Core::Exception(102); }
    void write(const Core::ByteArray&, int, int) override { throw Core::Exception(102); }
    std::int64_t length() override { throw Core::Exception(102); }
    std::int64_t seek(std::int64_t, int) override { throw Core::Exception(102); }
};

// An exception must not cross a COM interface, so each call has to turn it into a failing HRESULT.
// The checks use FAILED because the exact code does not matter here.
TEST(StreamAdaptorFailures, StreamFailuresBecomeFailingResultsNotExceptions) {
    SmartPtr<FailingStream> stream(new FailingStream());
    StreamToIStreamAdaptor adaptor(stream.get());
    std::uint8_t buffer[8] = {};
    // Starts as nonzero, and is reset before the write, so that each 0 must come from the call
    // just made.
    ULONG done = 77;
    EXPECT_TRUE(FAILED(adaptor.Read(buffer, sizeof buffer, &done)));
    EXPECT_EQ(done, 0u);
    done = 77;
    EXPECT_TRUE(FAILED(adaptor.Write(buffer, sizeof buffer, &done)));
    EXPECT_EQ(done, 0u);
    EXPECT_TRUE(FAILED(adaptor.Seek(move(0), STREAM_SEEK_SET, nullptr)));
    STATSTG stat{};
    EXPECT_TRUE(FAILED(adaptor.Stat(&stat, STATFLAG_DEFAULT)));
}

// An object whose interface query fails for a reason other than "no such
// interface".
class BrokenObject : public IUnknown {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
        *out = nullptr;
        return answer;
    }
    // The count is constant because the object lives on the test's stack and must not delete
    // itself.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    virtual ~BrokenObject() = default;
    // The result of the next query; a test changes it to choose the kind of failure.
    HRESULT answer = E_FAIL;
};

TEST(ComPointer, HoldsTheQueriedReferenceAndDropsItAtTheEnd) {
    SmartPtr<Core::IO::MemoryStream> stream(new Core::IO::MemoryStream());
    auto* adaptor = new StreamToIStreamAdaptor(stream.get());
    adaptor->AddRef(); // the test's own, to watch the count
    {
        const IStreamPtr first(adaptor);
        ASSERT_TRUE(first);
        EXPECT_EQ(first.get(), static_cast<IStream*>(adaptor));
        const IStreamPtr second = first;
        // The test's own reference, first, second and this call make 4. The Release below takes it
        // to 3, and the end of the scope drops two more, so the last Release reaches 0 and
        // destroys the adaptor.
        EXPECT_EQ(adaptor->AddRef(), 4u);
        adaptor->Release();
    }
    EXPECT_EQ(adaptor->Release(), 0u);
}

// An unsupported interface is an ordinary answer and gives an empty pointer, while another failing
// result is thrown from the constructor.
TEST(ComPointer, NoSuchInterfaceLeavesItEmptyOtherFailuresRaise) {
    BrokenObject broken;
    broken.answer = E_NOINTERFACE;
    const IStreamPtr empty(&broken);
    EXPECT_FALSE(empty);
    // A call through the empty pointer throws instead of dereferencing null.
    EXPECT_THROW(static_cast<void>(empty->AddRef()), _com_error);

    broken.answer = E_FAIL;
    // A try block instead of EXPECT_THROW, because the code carried by the error is checked as
    // well.
    try {
        const IStreamPtr failed(&broken);
        ADD_FAILURE() << "no _com_error";
    } catch (const _com_error& error) {
        EXPECT_EQ(error.Error(), E_FAIL);
    }
}

} // namespace
} // namespace RasterTests
