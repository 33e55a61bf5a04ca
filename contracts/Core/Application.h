#pragma once

#include "Core/String.h"

namespace Core {

// The process's configuration: named values read by key. Sources, the first
// that has the key wins:
//   1. values set with setConfigValue (a program or a test),
//   2. the environment variable PLENZO_<key> (e.g. PLENZO_DrawTTFWithFreetype),
//   3. the "key = value" file named by PLENZO_CONFIG, loaded on first use or by
//      loadConfigFile.
// Keys are matched exactly. Safe to call from any thread.
class ORVANE_API Application {
public:
    // "true", "yes", "on", "1" and "false", "no", "off", "0" in any case;
    // anything else gives the default.
    static bool getBoolConfigValue(const String& key, bool defaultValue);
    static String getStringConfigValue(const String& key, const String& defaultValue);

    static void setConfigValue(const String& key, const String& value);
    static void removeConfigValue(const String& key);
    // Loads (replaces) the file source; throws Core::Exception when the file
    // cannot be read.
    static void loadConfigFile(const String& path);
};

} // namespace Core
