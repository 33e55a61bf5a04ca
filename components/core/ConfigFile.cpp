/*
 * Parses a configuration file line by line into a map, converting each line from UTF-8 before
 * trimming and splitting it.
 */
#include "ConfigFile.h"

#include <fstream>
#include <sstream>

namespace Core::detail {

std::optional<ConfigValues> readConfigFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    ConfigValues values;
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        if (first && line.compare(0, 3, "\xEF\xBB\xBF") == 0) {
            line.erase(0, 3); // a byte order mark some editors write
        }
        first = false;
        String text = String::fromUtf8(line);
        text.trim();
        if (text.empty() || text.charAt(0) == u'#') {
            continue;
        }
        // The first '=' splits the line, so "a=b=c" gives the key "a" and the value "b=c". An
        // empty value is stored; an empty key is not.
        const int equals = text.find(String("="));
        if (equals < 0) {
            continue;
        }
        String key = text.subString(0, equals);
        String value = text.subString(equals + 1);
        key.trim();
        value.trim();
        if (!key.empty()) {
            values[key] = value;
        }
    }
    // The loop ends on a read error as well as at the end of the file; after an error the partial
    // result is discarded.
    if (in.bad()) {
        return std::nullopt;
    }
    return values;
}

} // namespace Core::detail
