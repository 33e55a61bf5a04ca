// The configuration file named by PLENZO_CONFIG and the log's defaults are
// read once, at first use. This binary sets them up through the environment
// before main, so that nothing can have read them yet.
#include "Core/Application.h"
#include "Core/Exception.h"
#include "Core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Builds a path in the directory named by the environment, or in the system's temporary directory.
// The process id keeps runs that happen at the same time from sharing a file.
std::string outputPath(const std::string& name) {
    const char* dir = std::getenv("PLENZO_TEST_OUTPUT");
    const std::filesystem::path base =
        dir != nullptr ? dir : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(base);
    return (base / (name + "-" + std::to_string(getpid()))).string();
}

const std::string& configuredLogPath() {
    // The initialiser of a static local runs once, so later calls return the same path without
    // deleting the log again.
    static const std::string path = [] {
        std::string p = outputPath("core-log") + ".log";
        // A log left by an earlier process with the same id would spoil the line count below.
        std::filesystem::remove(p);
        setenv("PLENZO_LogFile", p.c_str(), 1);
        setenv("PLENZO_LogTrace", "yes", 1);
        return p;
    }();
    return path;
}

const std::string& configFilePath() {
    static const std::string path = [] {
        std::string p = outputPath("core-config") + ".conf";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the environment names it.
        std::ofstream(p) << "# settings of the test\n"
                         << "  ImageOutputSmoothing = None  \n"
                         << "DrawTTFWithFreetype=true\n"
                         << "NoEquals line\n"
                         << "Shadowed = from file\n";
        setenv("PLENZO_CONFIG", p.c_str(), 1);
        // Sets the same key the file holds, to test which source wins.
        setenv("PLENZO_Shadowed", "from environment", 1);
        return p;
    }();
    return path;
}

// Before main: nothing can have read the configuration yet.
const bool environmentReady = !configuredLogPath().empty() && !configFilePath().empty();

TEST(StartupConfigTest, TheFileNamedByPlenzoConfigIsReadOnFirstUse) {
    ASSERT_TRUE(environmentReady);
    using Core::Application;
    using Core::String;
    // The file has blanks around both name and value, and they must be trimmed.
    EXPECT_EQ(Application::getStringConfigValue(String("ImageOutputSmoothing"), String()).toUtf8(),
              "None");
    EXPECT_TRUE(Application::getBoolConfigValue(String("DrawTTFWithFreetype"), false));
    // The environment variable takes precedence over the line in the file.
    EXPECT_EQ(Application::getStringConfigValue(String("Shadowed"), String()).toUtf8(),
              "from environment");
    // A line without an equals sign defines nothing, so the caller's default comes back.
    EXPECT_EQ(Application::getStringConfigValue(String("NoEquals line"), String("none")).toUtf8(),
              "none");
    // The settings have been read by now and are not read again, so the file can go.
    std::filesystem::remove(configFilePath());
}

std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Expects exactly the three lines logged here. Anything that logs earlier in this process would
// end up in the same file and break the count.
TEST(LogFileTest, ConfiguredFileReceivesTimestampedLinesAndTracesAreOn) {
    ASSERT_TRUE(environmentReady);
    EXPECT_TRUE(Core::Log::isLoggingEnabled(Core::Log::Trace)) << "LogTrace = yes";
    Core::Log::warning(Core::String("first \xC3\xA9"));
    Core::Log::trace(Core::String("second"));
    try {
        // Raising logs before it throws, which produces the third line; the exception itself is of
        // no interest.
        Core::raise(Core::Exception(36009), "Encoder", 12);
    } catch (const Core::Exception&) {
    }
    // The process is still running, so lines must reach the file as they are logged and not only
    // at exit.
    const auto lines = readLines(configuredLogPath());
    ASSERT_EQ(lines.size(), 3u);
    // A UTC time with milliseconds, then the severity as group 1 and the message as group 2.
    const std::regex stamp(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z (\S+) (.*)$)");
    const char* severities[] = {"WARNING", "TRACE", "ERROR"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i], m, stamp)) << lines[i];
        EXPECT_EQ(m[1].str(), severities[i]);
    }
    EXPECT_NE(lines[0].find("first \xC3\xA9"), std::string::npos);
    EXPECT_NE(lines[2].find("at Encoder:12"), std::string::npos);
    std::filesystem::remove(configuredLogPath());
}

} // namespace
