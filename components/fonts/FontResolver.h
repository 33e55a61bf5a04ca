#pragma once

#include "FontRequest.h"

#include <fontconfig/fontconfig.h>

#include <mutex>
#include <optional>

namespace Drawing::Detail {

// Matches requests against the system's fonts with fontconfig, whose
// substitution rules apply: an unknown family gives fontconfig's closest
// font. One process-wide configuration, loaded on first use and kept; queries
// are serialised.
class FontResolver {
public:
    static FontResolver& instance();

    FontResolver(const FontResolver&) = delete;
    FontResolver& operator=(const FontResolver&) = delete;

    // The best scalable font for request, or nothing when fontconfig offers
    // none (no configuration, no fonts, or only bitmap fonts for it).
    std::optional<FontMatch> match(const FontRequest& request);

    // The family that every failed match falls back to.
    static constexpr const char* genericSansSerif = "sans-serif";

private:
    FontResolver();

    FcConfig* config = nullptr; // kept for the life of the process
    std::mutex mutex;
};

} // namespace Drawing::Detail
