// The run-time loader of libcups behind the platform's printing and the Core
// runtime's printer list.
#include "loaders/CupsLibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using Plenzo::Loaders::CupsLibrary;

TEST(CupsLibraryTest, ResolvesEveryFunctionOfTheInstalledLibrary) {
    std::string error = "stale";
    const auto cups = CupsLibrary::load(CupsLibrary::kSoName, error);
    ASSERT_NE(cups, nullptr) << error;
    EXPECT_TRUE(error.empty());
    // A call through a resolved pointer reaches libcups itself.
    EXPECT_GT(cups->ippPort(), 0);
    EXPECT_NE(cups->cupsFreeDests, nullptr);
}

TEST(CupsLibraryTest, FailuresSayWhatIsMissing) {
    struct Case {
        const char* soname;
        const char* named; // what the message must name
    };
    const Case cases[] = {
        {"libplenzo-absent.so.9", "libplenzo-absent.so.9"},
        // Present, but not libcups: the first function looked up is missing.
        {"libm.so.6", "cupsSetServer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soname);
        std::string error;
        EXPECT_EQ(CupsLibrary::load(c.soname, error), nullptr);
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
}

TEST(CupsLibraryTest, ThreadsRacingForTheSharedCopyAllGetTheSameOne) {
    constexpr int Threads = 8;
    std::vector<const CupsLibrary*> seen(Threads, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < Threads; ++i) {
        threads.emplace_back(
            [&seen, i] { seen[static_cast<std::size_t>(i)] = CupsLibrary::shared(); });
    }
    for (auto& t : threads) {
        t.join();
    }
    ASSERT_NE(seen[0], nullptr) << CupsLibrary::loadError();
    for (const CupsLibrary* library : seen) {
        EXPECT_EQ(library, seen[0]);
    }
    EXPECT_TRUE(CupsLibrary::loadError().empty());
}

} // namespace
