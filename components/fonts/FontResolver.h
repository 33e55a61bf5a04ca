#pragma once

#include "FontRequest.h"

#include <fontconfig/fontconfig.h>

#include <mutex>
#include <optional>

namespace Drawing::detail {

// Matches requests against the system's fonts with fontconfig, whose
// substitution rules apply: an unknown family gives fontconfig's closest
// font. The process's current configuration, referenced on first use and the
// reference released at process exit (fontconfig keeps some of its memory
// behind encoded offsets, so a configuration merely kept looks leaked to leak
// checkers); a match asked for after that finds nothing. Queries are
// serialised.
class FontResolver {
public:
    static FontResolver& instance();

    FontResolver(const FontResolver&) = delete;
    FontResolver& operator=(const FontResolver&) = delete;

    // The best scalable font for request, or nothing when fontconfig offers
    // none (no configuration, no fonts, or only bitmap fonts for it).
    std::optional<FontMatch> match(const FontRequest& request);

    // The family that every failed match falls back to.
    static constexpr const char* kGenericSansSerif = "sans-serif";

private:
    FontResolver();
    void release();

    FcConfig* config = nullptr; // null once released
    std::mutex mutex;
};

} // namespace Drawing::detail
