// Design metrics from the font file.

#include "text/DesignMetrics.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace Gdiplus::detail {
namespace {

// Saturates to 0..65535 so that a negative or oversized sum cannot wrap around when narrowed to 16
// bits.
std::uint16_t clampUnits(long value) {
    return static_cast<std::uint16_t>(std::clamp(value, 0L, 0xFFFFL));
}

// The process's FreeType library and the metrics read so far, all under one
// mutex. Faces are closed right after reading; the library lives until exit.
class MetricsCache {
public:
    MetricsCache() = default;
    MetricsCache(const MetricsCache&) = delete;
    MetricsCache& operator=(const MetricsCache&) = delete;
    ~MetricsCache() {
        if (library_ != nullptr) {
            FT_Done_FreeType(library_);
        }
    }

    // The lock is held across the file read too, so two threads asking for the same new face read
    // it once, and read() can use library_ without locking.
    std::optional<DesignMetrics> get(const FaceEntry& face) {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto key = std::make_pair(face.file, face.index);
        if (const auto it = cache_.find(key); it != cache_.end()) {
            return it->second;
        }
        std::optional<DesignMetrics> metrics = read(face);
        // Failures are stored as nullopt as well, so a face that could not be read is not tried
        // again.
        cache_.emplace(key, metrics);
        return metrics;
    }

private:
    std::optional<DesignMetrics> read(const FaceEntry& face) {
        if (library_ == nullptr && FT_Init_FreeType(&library_) != 0) {
            // Keeps the pointer null after a failed start, so that the next uncached face tries
            // again and the destructor has nothing to release.
            library_ = nullptr;
            return std::nullopt;
        }
        FT_Face ft = nullptr;
        if (FT_New_Face(library_, face.file.c_str(), face.index, &ft) != 0) {
            return std::nullopt;
        }
        std::optional<DesignMetrics> result;
        if (FT_IS_SFNT(ft) && ft->units_per_EM > 0) {
            const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
            const auto* hhea =
                static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(ft, FT_SFNT_HHEA));
            const long hheaAscent = hhea != nullptr ? hhea->Ascender : ft->ascender;
            // The hhea descender is normally negative below the baseline, while usWinDescent is
            // positive downwards; negating gives both the same sign.
            const long hheaDescent = hhea != nullptr ? -hhea->Descender : -ft->descender;
            const long lineGap = hhea != nullptr ? hhea->Line_Gap : 0;
            // FreeType marks an absent OS/2 table with version 0xFFFF, so a non-null pointer alone
            // is not enough.
            const bool hasOs2 = os2 != nullptr && os2->version != 0xFFFF;
            const long ascent = hasOs2 ? static_cast<long>(os2->usWinAscent) : hheaAscent;
            const long descent = hasOs2 ? static_cast<long>(os2->usWinDescent) : hheaDescent;
            DesignMetrics m;
            m.emHeight = clampUnits(ft->units_per_EM);
            m.cellAscent = clampUnits(ascent);
            m.cellDescent = clampUnits(descent);
            // With win values 1900 and 500 and hhea values 1800, 400 and gap 100, this is
            // max(2400, 2300) = 2400. The sums are taken as long and clamped only afterwards.
            m.lineSpacing =
                clampUnits(std::max(ascent + descent, hheaAscent + hheaDescent + lineGap));
            result = m;
        }
        // The os2 and hhea tables belong to the face, so their values must be copied into result
        // before this call.
        FT_Done_Face(ft);
        return result;
    }

    std::mutex mutex_;
    FT_Library library_ = nullptr;
    std::map<std::pair<std::string, int>, std::optional<DesignMetrics>> cache_;
};

MetricsCache& cache() {
    // Built on first use; C++ makes this initialisation thread-safe, so the mutex inside exists
    // before a caller locks it.
    static MetricsCache instance;
    return instance;
}

} // namespace

std::optional<DesignMetrics> designMetrics(const FaceEntry& face) {
    return cache().get(face);
}

} // namespace Gdiplus::detail
