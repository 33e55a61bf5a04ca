/*
 * Tests the configuration values of Core::Application: which source wins, how text becomes a bool,
 * what a failed load leaves behind, and use from several threads. The values are reached through
 * static functions and outlast a single test, as do environment variables. Tests therefore use
 * keys of their own and remove those that could disturb a later check.
 */
#include "TestFiles.h"
#include "support/LogCapture.h"

#include "Core/Application.h"
#include "Core/Exception.h"
#include "Core/Messages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using Core::Application;
using Core::String;

namespace {

// The fallback is a visible word, so a missing key can be told from one whose value is empty.
String get(const char* key, const char* fallback = "default") {
    return Application::getStringConfigValue(String(key), String(fallback));
}

// The key All is given in all three sources and FileAndEnv in two, so each lookup shows which
// source wins.
TEST(ApplicationTest, ProgramValueBeatsEnvironmentBeatsFile) {
    CoreTests::ScratchDirectory scratch("core-config");
    const std::string file = scratch.file("plenzo.conf");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is loaded.
    std::ofstream(file) << "# comment = ignored\n"
                        << "OnlyFile = file value\n"
                        << "FileAndEnv = file\n"
                        << "All = file\n"
                        << "Spaced   =   a value with = sign  \r\n"
                        << "Empty =\n"
                        << "Twice = first\nTwice = second\n";
    Application::loadConfigFile(String(file.c_str()));
    // The variable name is PLENZO_ plus the key. It is set after the load and still counts, so the
    // environment has to be consulted at lookup.
    setenv("PLENZO_FileAndEnv", "env", 1);
    setenv("PLENZO_All", "env", 1);
    Application::setConfigValue(String("All"), String("set"));

    EXPECT_EQ(get("OnlyFile").toUtf8(), "file value");
    EXPECT_EQ(get("FileAndEnv").toUtf8(), "env");
    EXPECT_EQ(get("All").toUtf8(), "set");
    EXPECT_EQ(get("Spaced").toUtf8(), "a value with = sign");
    EXPECT_EQ(get("Empty").toUtf8(), "") << "present but empty is not the default";
    EXPECT_EQ(get("Twice").toUtf8(), "second");
    EXPECT_EQ(get("# comment").toUtf8(), "default");
    EXPECT_EQ(get("Missing").toUtf8(), "default");
    EXPECT_EQ(get("all").toUtf8(), "default") << "keys are exact";

    // Taking the sources away one by one uncovers the next: set, then env, then file.
    Application::removeConfigValue(String("All"));
    EXPECT_EQ(get("All").toUtf8(), "env");
    unsetenv("PLENZO_All");
    EXPECT_EQ(get("All").toUtf8(), "file");
    unsetenv("PLENZO_FileAndEnv");

    // A new file replaces the old one as a whole.
    std::ofstream(file) << "Other = 1\n";
    Application::loadConfigFile(String(file.c_str()));
    EXPECT_EQ(get("OnlyFile").toUtf8(), "default");
    EXPECT_EQ(get("Other").toUtf8(), "1");
}

// Each text is read with both defaults. Recognized words give the same answer twice, while the
// empty text, "maybe", "2" and "truth" return whichever default was passed.
TEST(ApplicationTest, BoolValuesTable) {
    struct Case {
        const char* text;
        bool ifDefaultFalse;
        bool ifDefaultTrue;
    };
    const Case cases[] = {
        {"true", true, true},    {"TRUE", true, true},   {"Yes", true, true},
        {"on", true, true},      {"1", true, true},      {" true ", true, true},
        {"false", false, false}, {"No", false, false},   {"OFF", false, false},
        {"0", false, false},     {"", false, true},      {"maybe", false, true},
        {"2", false, true},      {"truth", false, true},
    };
    for (const auto& c : cases) {
        Application::setConfigValue(String("Flag"), String(c.text));
        EXPECT_EQ(Application::getBoolConfigValue(String("Flag"), false), c.ifDefaultFalse)
            << c.text;
        EXPECT_EQ(Application::getBoolConfigValue(String("Flag"), true), c.ifDefaultTrue) << c.text;
    }
    Application::removeConfigValue(String("Flag"));
    EXPECT_TRUE(Application::getBoolConfigValue(String("Flag"), true));
}

TEST(ApplicationTest, UnreadableFileThrowsAndKeepsTheOldValues) {
    Application::setConfigValue(String("Kept"), String("yes"));
    // The capture must exist before the load, as the test expects the failure to log exactly one
    // entry.
    const TestSupport::LogCapture log;
    try {
        Application::loadConfigFile(String("/nonexistent-dir/plenzo.conf"));
        FAIL() << "no exception";
    } catch (const Core::Exception& e) {
        EXPECT_EQ(e.getMessageNumber(), Core::Messages::ConfigFileUnreadable);
        EXPECT_NE(e.getMessage().find(String("/nonexistent-dir/plenzo.conf")), -1);
        // This is the C library's English text for a missing file, so the check depends on the
        // message language.
        EXPECT_NE(e.getMessage().find(String("No such file or directory")), -1)
            << e.getMessage().toUtf8();
    }
    EXPECT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(get("Kept").toUtf8(), "yes");
}

// Each thread writes and reads back its own key, so the expected value is certain despite the
// others. All four also read Concurrent0 while the first thread changes it; that result varies and
// is not checked.
TEST(ApplicationTest, ConcurrentReadersAndWriters) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            const String key(("Concurrent" + std::to_string(t)).c_str());
            for (int i = 0; i < 500; ++i) {
                Application::setConfigValue(key, String(std::to_string(i).c_str()));
                EXPECT_EQ(Application::getStringConfigValue(key, String()).toUtf8(),
                          std::to_string(i));
                (void)Application::getBoolConfigValue(String("Concurrent0"), false);
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
}

} // namespace
