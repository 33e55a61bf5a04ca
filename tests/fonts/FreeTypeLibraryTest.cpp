// The font library's FreeType handles: threads that open faces at the same
// time do so in handles of their own, and a face is closed by the handle that
// opened it whatever thread lets it go. Built with ThreadSanitizer too.
#include "FreeTypeLibrary.h"
#include "FontBytes.h"
#include "FontFiles.h"

#include <gtest/gtest.h>

#include <barrier>
#include <set>
#include <thread>
#include <vector>

namespace {

using Drawing::detail::FreeTypeLibrary;

FreeTypeLibrary::FaceHandle openSans(const std::vector<std::uint8_t>& bytes) {
    FT_Error error = 0;
    FreeTypeLibrary::FaceHandle face = FreeTypeLibrary::instance().openMemory(
        bytes.data(), static_cast<FT_Long>(bytes.size()), error);
    EXPECT_EQ(error, 0);
    return face;
}

TEST(FreeTypeLibrary, ThreadsOpeningTogetherUseHandlesOfTheirOwn) {
    const std::vector<std::uint8_t> bytes = FontsTests::readFile(FontsTests::kDejaVuSans);
    constexpr int kThreads = 4; // fewer than the handles
    std::vector<FreeTypeLibrary::FaceHandle> faces(kThreads);
    std::vector<FT_Library> again(kThreads, nullptr);
    std::barrier start(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            faces[static_cast<std::size_t>(i)] = openSans(bytes);
            // A second face on the same thread comes from the same handle.
            const FreeTypeLibrary::FaceHandle second = openSans(bytes);
            again[static_cast<std::size_t>(i)] = FreeTypeLibrary::libraryOf(second);
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    std::set<FT_Library> libraries;
    for (int i = 0; i < kThreads; ++i) {
        const FreeTypeLibrary::FaceHandle& face = faces[static_cast<std::size_t>(i)];
        ASSERT_TRUE(face);
        EXPECT_EQ(again[static_cast<std::size_t>(i)], FreeTypeLibrary::libraryOf(face));
        libraries.insert(FreeTypeLibrary::libraryOf(face));
    }
    EXPECT_EQ(libraries.size(), static_cast<std::size_t>(kThreads));
    // The faces, opened on the threads that ended, close here.
}

TEST(FreeTypeLibrary, FacesOfManyThreadsOpenAndCloseOnOthers) {
    // More threads than handles: some share one, and each face is let go
    // by another thread than the one that opened it.
    const std::vector<std::uint8_t> bytes = FontsTests::readFile(FontsTests::kDejaVuSans);
    constexpr int kThreads = static_cast<int>(FreeTypeLibrary::kHandles) + 8;
    constexpr int kFacesEach = 3;
    std::vector<std::vector<FreeTypeLibrary::FaceHandle>> opened(kThreads);
    std::barrier step(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            auto& mine = opened[static_cast<std::size_t>(i)];
            for (int k = 0; k < kFacesEach; ++k) {
                mine.push_back(openSans(bytes));
            }
            step.arrive_and_wait();
            // Close the faces of the next thread, opening more meanwhile.
            auto& theirs = opened[static_cast<std::size_t>((i + 1) % kThreads)];
            for (FreeTypeLibrary::FaceHandle& face : theirs) {
                ASSERT_TRUE(face);
                EXPECT_GT(face->num_glyphs, 0);
                face.reset();
                const FreeTypeLibrary::FaceHandle extra = openSans(bytes);
                EXPECT_TRUE(extra);
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
}

} // namespace
