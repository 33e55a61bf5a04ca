#include "Core/Application.h"

#include "Core/Exception.h"
#include "Core/Messages.h"

#include "ConfigFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <mutex>
#include <optional>

namespace Core {
namespace {

// The configuration of the process. Never destroyed, so that threads still
// running at exit can read it. Nothing here logs: the log reads its own
// settings from here on first use.
struct ConfigState {
    std::mutex mutex;
    detail::ConfigValues programValues;
    detail::ConfigValues fileValues;
    bool fileLoadedExplicitly = false;
    std::once_flag implicitLoad;
};

ConfigState& state() {
    static ConfigState* const instance = new ConfigState;
    return *instance;
}

// Loads the file named by PLENZO_CONFIG, once, unless loadConfigFile came
// first. A file that cannot be read is reported on standard error (the log
// cannot be used here) and the configuration goes on without it.
void loadImplicitFile(ConfigState& s) {
    std::call_once(s.implicitLoad, [&s] {
        const char* path = std::getenv("PLENZO_CONFIG");
        if (path == nullptr || *path == '\0') {
            return;
        }
        auto values = detail::readConfigFile(path);
        if (!values) {
            const std::string reason = Exception::getLastSystemError().toUtf8();
            std::fprintf(stderr,
                         "Cannot read the configuration file '%s' named by PLENZO_CONFIG: %s\n",
                         path, reason.c_str());
            return;
        }
        std::lock_guard<std::mutex> guard(s.mutex);
        if (!s.fileLoadedExplicitly) {
            s.fileValues = std::move(*values);
        }
    });
}

std::optional<String> lookUp(const String& key) {
    ConfigState& s = state();
    loadImplicitFile(s);
    std::lock_guard<std::mutex> guard(s.mutex);
    if (auto it = s.programValues.find(key); it != s.programValues.end()) {
        return it->second;
    }
    const std::string variable = "PLENZO_" + key.toUtf8();
    if (const char* fromEnvironment = std::getenv(variable.c_str())) {
        return String(fromEnvironment);
    }
    if (auto it = s.fileValues.find(key); it != s.fileValues.end()) {
        return it->second;
    }
    return std::nullopt;
}

bool matchesAny(const String& value, std::initializer_list<const char*> words) {
    for (const char* word : words) {
        if (value.compareNoCase(String(word)) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

bool Application::getBoolConfigValue(const String& key, bool defaultValue) {
    auto value = lookUp(key);
    if (!value) {
        return defaultValue;
    }
    value->trim();
    if (matchesAny(*value, {"true", "yes", "on", "1"})) {
        return true;
    }
    if (matchesAny(*value, {"false", "no", "off", "0"})) {
        return false;
    }
    return defaultValue;
}

String Application::getStringConfigValue(const String& key, const String& defaultValue) {
    auto value = lookUp(key);
    return value ? *value : defaultValue;
}

void Application::setConfigValue(const String& key, const String& value) {
    ConfigState& s = state();
    std::lock_guard<std::mutex> guard(s.mutex);
    s.programValues[key] = value;
}

void Application::removeConfigValue(const String& key) {
    ConfigState& s = state();
    std::lock_guard<std::mutex> guard(s.mutex);
    s.programValues.erase(key);
}

void Application::loadConfigFile(const String& path) {
    auto values = detail::readConfigFile(path.toUtf8());
    if (!values) {
        const String reason = Exception::getLastSystemError();
        // Raised outside the lock: raising logs, and the log may read the
        // configuration.
        raise(Exception(Messages::ConfigFileUnreadable, VariantArray().add(path).add(reason)),
              "Application", __LINE__);
    }
    ConfigState& s = state();
    std::lock_guard<std::mutex> guard(s.mutex);
    s.fileValues = std::move(*values);
    s.fileLoadedExplicitly = true;
}

} // namespace Core
